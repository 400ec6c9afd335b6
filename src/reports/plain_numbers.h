// How the table check reads a number in its plain form: its value as a key that compares as the number
// does, its count of whole digits and of decimals that are not trailing zeros. One reader takes any text;
// the other, for a stored number of at most 16 bytes, finds its text and checks its form in one register.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/field_values.h"
#include "reports/export_scan.h"

namespace vorn {

// A number of at most 18 digits as parts that compare as its value: the sign, the whole part and the
// fraction as eighteen digits.
struct NumberKey {
  bool negative = false;
  std::uint64_t whole = 0, fraction = 0;
  friend bool operator<(const NumberKey& a, const NumberKey& b) {
    if (a.negative != b.negative) return a.negative;
    if (a.whole == b.whole && a.fraction == b.fraction) return false;
    bool smaller = a.whole != b.whole ? a.whole < b.whole : a.fraction < b.fraction;
    return a.negative ? !smaller : smaller;
  }
};

inline constexpr std::array<std::uint64_t, 19> kPowersOfTen = [] {
  std::array<std::uint64_t, 19> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

struct PlainDigits {
  bool keyed = false;  // the text is a number in its plain form of at most 18 digits
  NumberKey key;
  std::size_t whole = 0, decimals = 0;  // decimals without trailing zeros
};

// A number in its plain form (what IsPlainNumber accepts: a minus or none, digits without a leading zero, a
// point only with digits after it) read in one pass, its key and its digits; `keyed` false for any other.
VORN_SCAN_INLINE PlainDigits ReadPlainDigits(std::string_view text) {
  PlainDigits digits;
  std::size_t size = text.size();
  bool negative = size > 0 && text[0] == '-';
  std::size_t i = negative ? 1 : 0;
  std::size_t start = i;
  auto digitAt = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0'); };
  std::uint64_t whole = 0, fraction = 0;
  while (i < size && digitAt(i) < 10 && i - start < 19) whole = whole * 10 + digitAt(i++);
  std::size_t wholeDigits = i - start;
  if (wholeDigits == 0 || (text[start] == '0' && wholeDigits > 1)) return digits;
  std::size_t fractionDigits = 0;
  if (i < size && text[i] == '.') {
    std::size_t first = ++i;
    while (i < size && digitAt(i) < 10 && wholeDigits + (i - first) < 19) {
      if (digitAt(i) != 0) digits.decimals = i - first + 1;
      fraction = fraction * 10 + digitAt(i++);
    }
    fractionDigits = i - first;
    if (fractionDigits == 0) return digits;
  }
  if (i != size || wholeDigits + fractionDigits > 18) return digits;
  digits.keyed = true;
  digits.whole = wholeDigits;
  digits.key.whole = whole;
  digits.key.fraction = fraction * kPowersOfTen[18 - fractionDigits];
  digits.key.negative = negative && (whole | fraction) != 0;  // -0 is 0
  return digits;
}

#if defined(__SSE2__)
// The value of `count` digits (at most 8) at `in`, eight bytes of which may be read: the eight bytes as a
// word less '0' in each byte, those past the digits shifted out (leading zeros in), then pairs, fours and
// the eight put together by multiplying (the eight-digit parse of Lemire's "Fast numerical parsing").
VORN_SCAN_INLINE std::uint64_t EightDigitsValue(const char* in, unsigned count) {
  if (count == 0) return 0;
  std::uint64_t word;
  std::memcpy(&word, in, 8);
  // Bytes at or past `count` may borrow from the bytes above them, which the shift drops.
  word = (word - kOnes * '0') << (8 * (8 - count));
  word = word * 10 + (word >> 8);
  return (((word & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((word >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
         32;
}
// The same for 0 to 16 digits, 16 bytes readable at `in`.
VORN_SCAN_INLINE std::uint64_t DigitsValue(const char* in, unsigned count) {
  if (count <= 8) return EightDigitsValue(in, count);
  return EightDigitsValue(in, count - 8) * 100000000 + EightDigitsValue(in + count - 8, 8);
}

// A stored number of at most 16 bytes (16 past it readable): its text without blanks and NULs around it,
// and, when that text is in its plain form, its digits as ReadPlainDigits reads them. `plain` false for a
// number of blanks (an empty text) and for any other text, which ReadPlainDigits must then take.
struct ShortNumber {
  std::string_view text;
  bool plain = false;
  PlainDigits digits;
};
VORN_SCAN_INLINE ShortNumber ReadShortNumber(std::string_view stored) {
  ShortNumber number;
  NumberWindow w = NumberWindowOf(stored.data(), stored.size());
  number.text = std::string_view(stored.data() + w.first, w.last - w.first);
  if (w.last == 0) return number;
  PlainShape shape = PlainShapeOf(stored.data(), w);
  if (!shape.plain) return number;
  number.plain = true;
  const char* in = stored.data();
  unsigned fractionDigits = shape.point < w.last ? w.last - shape.point - 1 : 0;
  std::uint64_t whole = DigitsValue(in + shape.start, shape.point - shape.start);
  std::uint64_t fraction = DigitsValue(in + shape.point + 1, fractionDigits);
  // The decimals up to the last that is not a zero.
  unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w.bytes, _mm_set1_epi8('0'))));
  unsigned shown = shape.digits & ~zeros & w.mask & ~((2u << shape.point) - 1);
  PlainDigits& digits = number.digits;
  digits.keyed = true;
  digits.whole = shape.point - shape.start;
  digits.decimals = shown == 0 ? 0 : 32 - static_cast<unsigned>(std::countl_zero(shown)) - shape.point - 1;
  digits.key.whole = whole;
  digits.key.fraction = fraction * kPowersOfTen[18 - fractionDigits];
  digits.key.negative = shape.start != w.first && (whole | fraction) != 0;  // -0 is 0
  return number;
}
#endif

}  // namespace vorn
