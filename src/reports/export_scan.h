// The byte work of the exports, kept inline because it runs on every field of every record: finding where
// a stored text or number ends and whether it needs escaping, eight or sixteen bytes at a time, and the
// checks of dates and numbers. The SSE2 forms are used where the compiler targets it (every x86-64); the
// others are the same rules a word at a time.
#pragma once

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/calendar.h"

// For what runs once per field of every record (the checks of dates and numbers, the exports' value
// writers): kept in the record loop, where the format is a constant (the compiler would call them otherwise).
#if defined(__GNUC__)
#define VORN_SCAN_INLINE [[gnu::always_inline]] inline
#else
#define VORN_SCAN_INLINE inline
#endif

namespace vorn {

// Eight bytes at a time: whether any of them is a control, DEL, above ASCII, or one of `a` and `b` (each
// repeated in every byte). A false alarm only sends the word through the byte-by-byte path.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t HasZeroByte(std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; }
inline bool HasSpecialByte(std::uint64_t word, std::uint64_t a, std::uint64_t b) {
  return ((word & kHighBits) | ((word - kOnes * 0x20) & ~word & kHighBits) | HasZeroByte(word ^ (kOnes * 0x7F)) |
          HasZeroByte(word ^ a) | HasZeroByte(word ^ b)) != 0;
}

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

// A stored number in JSON's form: "+" dropped, leading zeros dropped, "0" before a bare point, a bare point at
// the end dropped; the digits themselves never change. Empty when the text is no number.
inline std::string JsonNumber(std::string_view text) {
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

#if defined(__SSE2__)
// The bytes of `x` that are not plain, as a bit mask: a control, DEL, a byte above ASCII (negative as a
// signed byte, so below a blank too), or `a` or `b` (each given in every byte).
inline unsigned SpecialBytes(__m128i x, __m128i a, __m128i b) {
  __m128i bad = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(x, b)),
                             _mm_or_si128(_mm_cmplt_epi8(x, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(x, _mm_set1_epi8(0x7F))));
  return static_cast<unsigned>(_mm_movemask_epi8(bad));
}
#endif

// Copies the run of plain bytes that begins `in` (none a control, DEL, above ASCII, `a` or `b`) to `out` and
// answers its length. It may write up to 16 bytes past the run (the room's slack covers that), and, when
// `readable` says 16 bytes past the text's end may be read (a record in the read buffer), it reads them too.
inline std::size_t CopyPlainRun(char* out, const char* in, std::size_t size, char a, char b, bool readable) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  auto special = [&](__m128i x) { return SpecialBytes(x, va, vb); };
  for (; i + 16 <= size; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
    if (unsigned mask = special(x); mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
  if (i == size) return size;
  if (readable) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
    unsigned mask = special(x) & ((1u << (size - i)) - 1);
    return mask != 0 ? i + static_cast<std::size_t>(std::countr_zero(mask)) : size;
  }
  if (size >= 16) {
    // The sixteen bytes that end the text; those before `i` among them are plain and already written.
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size - 16), x);
    unsigned mask = special(x) >> (16 - (size - i)) << (16 - (size - i));
    return mask != 0 ? size - 16 + static_cast<std::size_t>(std::countr_zero(mask)) : size;
  }
#else
  (void)readable;
#endif
  const std::uint64_t wordA = kOnes * static_cast<unsigned char>(a);
  const std::uint64_t wordB = kOnes * static_cast<unsigned char>(b);
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, in + i, 8);
    if (HasSpecialByte(word, wordA, wordB)) break;
    std::memcpy(out + i, &word, 8);
  }
  for (; i < size; ++i) {
    auto c = static_cast<unsigned char>(in[i]);
    if (c < 0x20 || c >= 0x7F || in[i] == a || in[i] == b) return i;
    out[i] = in[i];
  }
  return size;
}

#if defined(__SSE2__)
// A whole field of `width` bytes (16 past it readable) copied to `out` (16 past it writable): answers its
// length without trailing blanks and NULs, and whether that part is all plain (no control, DEL, byte above
// ASCII, `a` or `b`). One pass of fixed length for each field, so its branches are the same every record.
struct FieldScan {
  std::size_t kept;
  bool plain;
};
inline FieldScan ScanField(char* out, const char* in, std::size_t width, char a, char b) {
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i zero = _mm_setzero_si128();
  std::size_t kept = 0;
  std::size_t firstSpecial = width;
  for (std::size_t i = 0; i < width; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
    unsigned valid = width - i >= 16 ? 0xFFFFu : (1u << (width - i)) - 1;
    unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, blank), _mm_cmpeq_epi8(x, zero))));
    unsigned shown = ~blanks & valid;
    // A NUL inside the kept text is a control like any other; only the trailing ones are trimmed.
    unsigned special = SpecialBytes(x, va, vb) & valid;
    std::size_t last = i + 32 - static_cast<std::size_t>(std::countl_zero(shown | 1u));
    kept = shown != 0 ? last : kept;
    std::size_t first = special != 0 ? i + static_cast<std::size_t>(std::countr_zero(special)) : width;
    firstSpecial = std::min(firstSpecial, first);
  }
  return {kept, firstSpecial >= kept};
}

// A stored number of at most 16 bytes (16 past it readable): its text without the blanks (and NULs) around
// it, copied to `out` (16 writable). Answers the length, or SIZE_MAX when a byte of it is not plain. With
// `json`, also SIZE_MAX when the text is not already a JSON number (a sign, digits, at most one point
// with digits on both sides, no leading zero).
VORN_SCAN_INLINE std::size_t CopyNumber(char* out, const char* in, std::size_t width, char a, char b, bool json) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const unsigned valid = (1u << width) - 1;
  auto mask = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  unsigned blanks = mask(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(x, _mm_setzero_si128())));
  unsigned shown = ~blanks & valid;
  if (shown == 0) return 0;
  unsigned first = static_cast<unsigned>(std::countr_zero(shown));
  unsigned last = 32 - static_cast<unsigned>(std::countl_zero(shown));
  unsigned window = ((1u << last) - 1) & ~((1u << first) - 1);
  if (!json) {
    if ((SpecialBytes(x, _mm_set1_epi8(a), _mm_set1_epi8(b)) & window) != 0) return SIZE_MAX;
  } else {
    // Only digits, a sign and a point pass, and none of them is a byte JSON must escape.
    unsigned digits = mask(_mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(x, _mm_set1_epi8('9' + 1))));
    unsigned points = mask(_mm_cmpeq_epi8(x, _mm_set1_epi8('.'))) & window;
    unsigned minus = mask(_mm_cmpeq_epi8(x, _mm_set1_epi8('-'))) & window;
    unsigned start = first + (minus & (1u << first) ? 1 : 0);  // the first digit
    bool ok = ((digits | points | minus) & window) == window && (minus & ~(1u << first)) == 0 && start < last &&
              (digits >> start & 1) && (digits >> (last - 1) & 1) && (points & (points - 1)) == 0 &&
              !(in[start] == '0' && start + 1 < last && in[start + 1] != '.');
    if (!ok) return SIZE_MAX;
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + first)));
  return last - first;
}
#endif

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

// A number already in JSON's form (the usual case), which needs no rewriting.
inline bool IsJsonNumber(std::string_view text) {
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

}  // namespace vorn
