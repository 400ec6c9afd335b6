// The exports' and the check's byte checks against plain rules: which eight digits are a calendar day, as
// the standard library's calendar says; and the SSE2 scans against their word-wide forms.
#include "reports/export_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/random_fields.h"

namespace vorn {
namespace {

TEST(IsCalendarDate, AgreesWithTheStandardCalendar) {
  // Leap and common years, century years of both kinds, the first and last years and year 0; every pair of
  // digits for month and day, so every month end and every impossible month.
  for (int year : {0, 1, 4, 99, 100, 1600, 1700, 1900, 1999, 2000, 2023, 2024, 2100, 2400, 9996, 9999}) {
    for (int month = 0; month <= 99; ++month) {
      for (int day = 0; day <= 99; ++day) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
        std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
        ASSERT_EQ(IsCalendarDate(text), year >= 1 && date.ok()) << text;
      }
    }
  }
}

TEST(IsCalendarDate, WantsEightDigits) {
  for (const char* text : {"", "2024010", "202401011", "2024 101", " 0240101", "2024010a", "2024-1-1", "\xb2" "0240101",
                           "/0240101", ":0240101", "2024010:"})
    EXPECT_FALSE(IsCalendarDate(text)) << text;
}


#if defined(__SSE2__)
// The SSE2 scans and their word-wide forms give the same answers and write the same bytes, on random texts
// of the bytes that matter to them: blanks and NULs (trimmed), digits, signs and points (numbers), both
// formats' special bytes, controls, DEL and high bytes.
TEST(ScanForms, WordFormsAgreeWithSse2OnRandomInputs) {
  const std::string alphabet("  \0\0" "0123456789" "0-+.-." "\",\\;" "\t\n\r\x01\x7F" "\x80\xE9\xFF" "aZ", 34);
  testing::RandomDraws random(12345);
  auto next = [&] { return random.Next(); };
  const char specials[][2] = {{',', '"'}, {';', '"'}, {'"', '\\'}};
  for (int round = 0; round < 200000; ++round) {
    std::size_t width = next() % (round % 16 == 0 ? 200 : round % 4 == 0 ? 48 : 17);
    std::string in(width + 16, 'x');  // 16 readable bytes past the text, as in the read buffer
    for (std::size_t i = 0; i < width; ++i) in[i] = alphabet[next() % alphabet.size()];
    // Texts of one kind of byte (all blanks, all digits) come more often than chance gives them.
    if (round % 7 == 0)
      for (std::size_t i = 0; i < width; ++i) in[i] = "0123456789"[next() % 10];
    // And number-shaped texts, so that the plain-number test meets numbers it must take and near misses.
    if (round % 7 == 3) {
      std::string number = testing::NumberShapedField(random, width, alphabet, 6, 4);
      std::memcpy(in.data(), number.data(), width);
    }
    const char* special = specials[round % 3];
    std::string sse(width + 32, '?'), words(width + 32, '?');
    std::string_view text(in.data(), width);

    FieldScan a = ScanFieldSse2(sse.data(), in.data(), width, special[0], special[1]);
    FieldScan b = ScanFieldWords(words.data(), in.data(), width, special[0], special[1]);
    ASSERT_EQ(a.kept, b.kept) << text;
    ASSERT_EQ(a.plain, b.plain) << text;
    ASSERT_EQ(sse.substr(0, a.kept), words.substr(0, b.kept)) << text;

    if (width <= 64) {
      TextEnds ends = TextEndsSse2(in.data(), width);
      std::string_view kept = WithoutTrailingBlanks(text);
      bool nulOrHigh = std::any_of(kept.begin(), kept.end(), [](char c) { return c == '\0' || (c & 0x80) != 0; });
      ASSERT_EQ(ends.kept, kept.size()) << text;
      ASSERT_EQ(ends.nulOrHigh, nulOrHigh) << text;
    }

    for (bool readable : {false, true}) {
      std::size_t runA = CopyPlainRunSse2(sse.data(), in.data(), width, special[0], special[1], readable);
      std::size_t runB = CopyPlainRunWords(words.data(), in.data(), width, special[0], special[1]);
      ASSERT_EQ(runA, runB) << text;
      ASSERT_EQ(sse.substr(0, runA), words.substr(0, runB)) << text;
    }

    if (width > 16) continue;
    std::size_t numberA = CopyNumberSse2(sse.data(), in.data(), width, special[0], special[1]);
    std::size_t numberB = CopyNumberWords(words.data(), in.data(), width, special[0], special[1]);
    ASSERT_EQ(numberA, numberB) << text;
    if (numberA != SIZE_MAX) {
      ASSERT_EQ(sse.substr(0, numberA), words.substr(0, numberB)) << text;
    }
    std::size_t plainA = CopyPlainNumberSse2(sse.data(), in.data(), width);
    std::size_t plainB = CopyPlainNumberWords(words.data(), in.data(), width);
    ASSERT_EQ(plainA, plainB) << text;
    if (plainA != SIZE_MAX) {
      ASSERT_EQ(sse.substr(0, plainA), words.substr(0, plainB)) << text;
    }
  }
}
#endif

}  // namespace
}  // namespace vorn
