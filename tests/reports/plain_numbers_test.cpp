// The check's readers of plain numbers: the one-register reader of short stored numbers against the reader
// of any text, on chosen and on random number-shaped fields.
#include "reports/plain_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/random_fields.h"

namespace vorn {
namespace {

#if defined(__SSE2__)
// A stored field with the 16 readable bytes that follow a field in the read buffer.
std::string Stored(std::string_view field) { return std::string(field) + std::string(16, 'x'); }

void ExpectSameReading(std::string_view field) {
  std::string stored = Stored(field);
  ShortNumber fast = ReadShortNumber(std::string_view(stored.data(), field.size()));
  std::string_view text = WithoutBlanks(field);
  PlainDigits slow = ReadPlainDigits(text);
  ASSERT_EQ(fast.text, text) << '[' << field << ']';
  ASSERT_EQ(fast.plain, !text.empty() && slow.keyed) << '[' << field << ']';
  if (!fast.plain) return;
  ASSERT_EQ(fast.digits.keyed, slow.keyed) << '[' << field << ']';
  ASSERT_EQ(fast.digits.whole, slow.whole) << '[' << field << ']';
  ASSERT_EQ(fast.digits.decimals, slow.decimals) << '[' << field << ']';
  ASSERT_EQ(fast.digits.key.whole, slow.key.whole) << '[' << field << ']';
  ASSERT_EQ(fast.digits.key.fraction, slow.key.fraction) << '[' << field << ']';
  ASSERT_EQ(fast.digits.key.negative, slow.key.negative) << '[' << field << ']';
}

TEST(ShortNumbers, ReadAsAnyTextIsRead) {
  struct Case {
    std::string_view field;
    bool plain;
    std::uint64_t whole, fraction;
    std::size_t decimals;
  };
  const Case cases[] = {
      {"       0", true, 0, 0, 0},
      {"  123.45", true, 123, 450000000000000000, 2},
      {"  -12.50", true, 12, 500000000000000000, 1},
      {"   -0.00", true, 0, 0, 0},
      {"1234567890123456", true, 1234567890123456, 0, 0},
      {"12345678.9012345", true, 12345678, 901234500000000000, 7},
      {"-123456789012345", true, 123456789012345, 0, 0},
      {"0.00000000000001", true, 0, 10000, 14},
      {std::string_view("\0\0 42\0", 6), true, 42, 0, 0},
      {"     .5", false, 0, 0, 0},
      {"     5.", false, 0, 0, 0},
      {"    007", false, 0, 0, 0},
      {"   -", false, 0, 0, 0},
      {"  --5", false, 0, 0, 0},
      {"  1-2", false, 0, 0, 0},
      {"  1 2", false, 0, 0, 0},
      {" 1.2.3", false, 0, 0, 0},
      {" +12", false, 0, 0, 0},
      {"1e5", false, 0, 0, 0},
      {"        ", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string_view field = c.field;
    ExpectSameReading(field);
    std::string stored = Stored(field);
    ShortNumber number = ReadShortNumber(std::string_view(stored.data(), field.size()));
    EXPECT_EQ(number.plain, c.plain) << '[' << field << ']';
    if (!c.plain) continue;
    EXPECT_EQ(number.digits.key.whole, c.whole) << '[' << field << ']';
    EXPECT_EQ(number.digits.key.fraction, c.fraction) << '[' << field << ']';
    EXPECT_EQ(number.digits.decimals, c.decimals) << '[' << field << ']';
  }
}

// Random number-shaped fields of 0 to 16 bytes, half of them with one byte changed to one that matters to
// the form.
TEST(ShortNumbers, ReadAsAnyTextIsReadOnRandomFields) {
  testing::RandomDraws random(2024);
  const std::string changes("0-. \0" "9+eE,x\x80", 12);
  for (int round = 0; round < 200000; ++round) {
    std::size_t width = random.Next() % 17;
    std::string field = testing::NumberShapedField(random, width, changes, 12, 8);
    ExpectSameReading(field);
  }
}
#endif

}  // namespace
}  // namespace vorn
