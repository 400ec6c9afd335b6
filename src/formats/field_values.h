// What a field's stored bytes mean as a value, decided here once for every reader of records: a text
// without its trailing blanks, a number's digits and their plain form, a calendar date, a logical's truth, a
// varchar's length. Pure decoding, no output; kept inline because the exports run it on every field of
// every record. Memo references are read by formats/memo_file.h, the binary types by
// formats/binary_values.h.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/calendar.h"

// For what runs once per field of every record (the checks of dates and numbers, the exports' value
// writers): kept in the record loop, where the format is a constant (the compiler would call them otherwise).
#if defined(__GNUC__)
#define VORN_SCAN_INLINE [[gnu::always_inline]] inline
#else
#define VORN_SCAN_INLINE inline
#endif

namespace vorn {

// Eight bytes at a time, as words: every byte of kOnes is 1, of kHighBits its top bit.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t HasZeroByte(std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; }

// Eight digits that name a day of the years 1 to 9999. The four pairs of digits are read at once: with
// each byte a digit's value, v * 10 + (v >> 8) holds in every even byte the pair that starts there. The
// month table and the leap rule work on the pairs here: IsCalendarDay on the whole year cost a JSON export
// of dated records 5% more instructions.
VORN_SCAN_INLINE bool IsCalendarDate(std::string_view stored) {
  if (stored.size() != 8) return false;
  std::uint64_t word;
  std::memcpy(&word, stored.data(), 8);
  // Every byte a digit: none below "0", none above "9".
  if ((((word - kOnes * '0') | (word + kOnes * (0x7F - '9'))) & kHighBits) != 0) return false;
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t digits = word - kOnes * '0';
    std::uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFULL;
    auto century = static_cast<unsigned>(pairs & 0xFF);
    auto yearInCentury = static_cast<unsigned>((pairs >> 16) & 0xFF);
    auto month = static_cast<unsigned>((pairs >> 32) & 0xFF);
    auto day = static_cast<unsigned>(pairs >> 48);
    constexpr std::uint8_t kDays[16] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0, 0, 0};
    if ((century | yearInCentury) == 0 || month > 12 || day == 0 || day > kDays[month]) return false;
    // February 29th: in a year divisible by 4, but of the century years only those divisible by 400.
    return month != 2 || day < 29 || (yearInCentury != 0 ? yearInCentury % 4 == 0 : century % 4 == 0);
  } else {
    auto digit = [&](std::size_t i) { return static_cast<unsigned>(stored[i] - '0'); };
    unsigned year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    return year >= 1 && IsCalendarDay(year, digit(4) * 10 + digit(5), digit(6) * 10 + digit(7));
  }
}

// A stored number in its plain form: "+" dropped, leading zeros dropped, "0" before a bare point, a bare point at
// the end dropped; the digits themselves never change. Empty when the text is no number.
inline std::string PlainNumber(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  std::size_t intStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::string_view whole = text.substr(intStart, i - intStart);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    std::size_t fractionStart = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    fraction = text.substr(fractionStart, i - fractionStart);
  }
  if (whole.empty() && fraction.empty()) return {};
  std::string exponent;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    exponent += 'e';
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) exponent += text[i++];
    std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digitsStart) return {};
    exponent += text.substr(digitsStart, i - digitsStart);
  }
  if (i != text.size()) return {};
  std::size_t zeros = 0;
  while (zeros + 1 < whole.size() && whole[zeros] == '0') ++zeros;
  whole.remove_prefix(zeros);
  out += whole.empty() ? std::string_view("0") : whole;
  if (!fraction.empty()) {
    out += '.';
    out += fraction;
  }
  return out + exponent;
}

// The stored text without trailing blanks and NULs, eight bytes at a time: a byte or'ed with a blank is a
// blank only when it was a blank or a NUL.
inline std::string_view WithoutTrailingBlanks(std::string_view text) {
  std::size_t end = text.size();
  constexpr std::uint64_t kBlanks = kOnes * ' ';
  if constexpr (std::endian::native == std::endian::little) {
    while (end >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + end - 8, 8);
      std::uint64_t kept = (word | kBlanks) ^ kBlanks;  // zero bytes for blanks and NULs
      if (kept != 0) return text.substr(0, end - static_cast<std::size_t>(std::countl_zero(kept) / 8));
      end -= 8;
    }
  }
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

// Without blanks and NULs on either side, eight bytes at a time.
inline std::string_view WithoutBlanks(std::string_view text) {
  text = WithoutTrailingBlanks(text);
  std::size_t first = 0;
  constexpr std::uint64_t kBlanks = kOnes * ' ';
  if constexpr (std::endian::native == std::endian::little) {
    while (first + 8 <= text.size()) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + first, 8);
      std::uint64_t kept = (word | kBlanks) ^ kBlanks;
      if (kept != 0) return text.substr(first + static_cast<std::size_t>(std::countr_zero(kept) / 8));
      first += 8;
    }
  }
  while (first < text.size() && (text[first] == ' ' || text[first] == '\0')) ++first;
  return text.substr(first);
}

// A number already in its plain form (the usual case: what JSON and SQL take as they are), which needs no
// rewriting: a minus or none, digits without a leading zero, and a point only with digits after it.
inline bool IsPlainNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits || (text[digits] == '0' && i - digits > 1)) return false;
  if (i < text.size() && text[i] == '.') {
    std::size_t fraction = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == fraction) return false;
  }
  return i == text.size();
}


// A date field that holds no date: nothing but zeros and blanks (dBASE writes blanks, some writers zeros),
// once its trailing blanks and NULs are gone.
inline bool IsEmptyDate(std::string_view stored) {
  for (char c : stored)
    if (c != '0' && c != ' ') return false;
  return true;
}

// A logical's value: T, t, Y, y are true; F, f, N, n false; anything else (a blank, "?") unknown.
enum Truth : std::uint8_t { kUnknown = 0, kTrue = 1, kFalse = 2 };
VORN_SCAN_INLINE Truth TruthOf(std::string_view stored) {
  // By table, as the letters come in no order a branch could learn.
  static constexpr std::array<std::uint8_t, 256> kTruth = [] {
    std::array<std::uint8_t, 256> truth{};
    for (char c : {'T', 't', 'Y', 'y'}) truth[static_cast<unsigned char>(c)] = kTrue;
    for (char c : {'F', 'f', 'N', 'n'}) truth[static_cast<unsigned char>(c)] = kFalse;
    return truth;
  }();
  return static_cast<Truth>(kTruth[static_cast<unsigned char>(stored.empty() ? ' ' : stored[0])]);
}

// A logical of no known letter that writers store for an unknown value: nothing, a blank or a NUL, or "?".
// Any other letter is no logical at all.
inline bool IsUnknownLogical(std::string_view stored) {
  return stored.empty() || stored[0] == ' ' || stored[0] == '?' || stored[0] == '\0';
}

// A varchar's or varbinary's bytes: all of them, or, when its length bit is set, as many as its last byte
// counts (never more than the bytes before it).
inline std::string_view VarTextValue(std::string_view stored, bool lengthInLastByte) {
  if (!lengthInLastByte || stored.empty()) return stored;
  return stored.substr(0, std::min<std::size_t>(static_cast<std::uint8_t>(stored.back()), stored.size() - 1));
}

}  // namespace vorn
