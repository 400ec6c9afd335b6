// The byte work of the exports, kept inline because it runs on every field of every record: finding where
// a stored text or number ends and whether it needs escaping, eight or sixteen bytes at a time. The SSE2
// forms are used where the compiler targets it (every x86-64); the others are the same rules a word at a time.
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

#include "formats/field_values.h"

namespace vorn {

// Eight bytes at a time: whether any of them is a control, DEL, above ASCII, or one of `a` and `b` (each
// repeated in every byte). A false alarm only sends the word through the byte-by-byte path.
inline bool HasSpecialByte(std::uint64_t word, std::uint64_t a, std::uint64_t b) {
  return ((word & kHighBits) | ((word - kOnes * 0x20) & ~word & kHighBits) | HasZeroByte(word ^ (kOnes * 0x7F)) |
          HasZeroByte(word ^ a) | HasZeroByte(word ^ b)) != 0;
}

#if defined(__SSE2__)
// The bytes of `x` that are not plain, as a bit mask: a control, DEL, a byte above ASCII, or `a` or `b` (each
// given in every byte). One added to each byte, a control, DEL and every byte above ASCII are below 0x21 as
// signed bytes (0x7F becomes 0x80, 0xFF becomes 0), and a blank is not.
inline unsigned SpecialBytes(__m128i x, __m128i a, __m128i b) {
  __m128i unprintable = _mm_cmplt_epi8(_mm_add_epi8(x, _mm_set1_epi8(1)), _mm_set1_epi8(0x21));
  __m128i bad = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(x, b)), unprintable);
  return static_cast<unsigned>(_mm_movemask_epi8(bad));
}

// The bytes of `x` that are a blank or a NUL, as a bit mask: those whose bits but 0x20 are all clear.
inline unsigned BlankBytes(__m128i x) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xDF))), _mm_setzero_si128())));
}
#endif

// Copies the run of plain bytes that begins `in` (none a control, DEL, above ASCII, `a` or `b`) to `out` and
// answers its length, from byte `i` on (those before it are plain and written): the word-wide form, which
// every target has.
inline std::size_t CopyPlainRunWords(char* out, const char* in, std::size_t size, char a, char b,
                                     std::size_t i = 0) {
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
// The same sixteen bytes at a time. It may write up to 16 bytes past the run (the room's slack covers
// that), and, when `readable` says 16 bytes past the text's end may be read (a record in the read buffer),
// it reads them too.
inline std::size_t CopyPlainRunSse2(char* out, const char* in, std::size_t size, char a, char b, bool readable) {
  std::size_t i = 0;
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
  return CopyPlainRunWords(out, in, size, a, b, i);
}
#endif

inline std::size_t CopyPlainRun(char* out, const char* in, std::size_t size, char a, char b, bool readable) {
#if defined(__SSE2__)
  return CopyPlainRunSse2(out, in, size, a, b, readable);
#else
  (void)readable;
  return CopyPlainRunWords(out, in, size, a, b);
#endif
}

// A whole field's text without trailing blanks and NULs, and whether that part is all plain.
struct FieldScan {
  std::size_t kept;
  bool plain;
};

// A text's length without trailing blanks and NULs, and whether what is kept holds a NUL or a byte above
// ASCII (the texts the table check looks at closer).
struct TextEnds {
  std::size_t kept;
  bool nulOrHigh;
};

// The word-wide forms of the field and number scans below: the same answers, and the same first bytes
// written (the SSE2 forms write up to 16 bytes more).
inline FieldScan ScanFieldWords(char* out, const char* in, std::size_t width, char a, char b) {
  std::memcpy(out, in, width);
  std::size_t kept = WithoutTrailingBlanks(std::string_view(in, width)).size();
  return {kept, CopyPlainRunWords(out, in, kept, a, b) == kept};
}

inline std::size_t CopyNumberWords(char* out, const char* in, std::size_t width, char a, char b) {
  std::string_view text = WithoutBlanks(std::string_view(in, width));
  if (text.empty()) return 0;
  return CopyPlainRunWords(out, text.data(), text.size(), a, b) == text.size() ? text.size() : SIZE_MAX;
}

inline std::size_t CopyPlainNumberWords(char* out, const char* in, std::size_t width) {
  std::string_view text = WithoutBlanks(std::string_view(in, width));
  if (text.empty()) return 0;
  if (!IsPlainNumber(text)) return SIZE_MAX;
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

#if defined(__SSE2__)
// Sixteen bytes at `i` of a block copied, their bits set in the block's masks of shown and special bytes.
VORN_SCAN_INLINE void ScanSixteen(char* out, const char* in, std::size_t i, __m128i a, __m128i b, std::uint64_t& shown,
                                  std::uint64_t& special) {
  __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
  shown |= std::uint64_t{~BlankBytes(x) & 0xFFFFu} << i;
  special |= std::uint64_t{SpecialBytes(x, a, b)} << i;
}

// A block of 1 to 64 bytes, each a bit of two masks: shown (neither a blank nor a NUL, within the block) and
// special; its ends are then found once, not at every sixteen bytes, and a field's usual width is one block
// of one to four loads taken without a loop.
struct BlockMasks {
  std::uint64_t shown = 0, special = 0;
};
VORN_SCAN_INLINE BlockMasks ScanBlock(char* out, const char* in, std::size_t size, __m128i a, __m128i b) {
  BlockMasks m;
  ScanSixteen(out, in, 0, a, b, m.shown, m.special);
  if (size > 16) ScanSixteen(out, in, 16, a, b, m.shown, m.special);
  if (size > 32) ScanSixteen(out, in, 32, a, b, m.shown, m.special);
  if (size > 48) ScanSixteen(out, in, 48, a, b, m.shown, m.special);
  std::uint64_t valid = size >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
  m.shown &= valid;
  m.special &= valid;
  return m;
}

// Where a block's text ends, given the mask of its shown bytes: past the last of them (0 for none), and the
// mask of the bytes before that end.
struct BlockEnd {
  std::size_t kept;
  std::uint64_t before;
};
VORN_SCAN_INLINE BlockEnd EndOfShown(std::uint64_t shown) {
  std::size_t kept = shown == 0 ? 0 : 64 - static_cast<std::size_t>(std::countl_zero(shown));
  return {kept, kept == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kept) - 1};
}

// Sixteen bytes at `i` of a text, their bits set in its masks of shown bytes and of NULs and high bytes.
VORN_SCAN_INLINE void TextSixteen(const char* in, std::size_t i, std::uint64_t& shown, std::uint64_t& odd) {
  __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
  shown |= std::uint64_t{~BlankBytes(x) & 0xFFFFu} << i;
  odd |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(x, _mm_cmpeq_epi8(x, _mm_setzero_si128()))))}
         << i;
}
// A text of at most 64 bytes (16 past it readable) as TextEnds, from one to four loads.
VORN_SCAN_INLINE TextEnds TextEndsSse2(const char* in, std::size_t size) {
  std::uint64_t shown = 0, odd = 0;
  TextSixteen(in, 0, shown, odd);
  if (size > 16) TextSixteen(in, 16, shown, odd);
  if (size > 32) TextSixteen(in, 32, shown, odd);
  if (size > 48) TextSixteen(in, 48, shown, odd);
  if (size < 64) shown &= (std::uint64_t{1} << size) - 1;
  BlockEnd end = EndOfShown(shown);
  return {end.kept, (odd & end.before) != 0};
}

// A field wider than one block, block by block.
[[gnu::noinline]] inline FieldScan ScanWideFieldSse2(char* out, const char* in, std::size_t width, __m128i a, __m128i b) {
  std::size_t kept = 0, firstSpecial = width;
  for (std::size_t at = 0; at < width; at += 64) {
    BlockMasks m = ScanBlock(out + at, in + at, std::min(width - at, std::size_t{64}), a, b);
    if (m.shown != 0) kept = at + 64 - static_cast<std::size_t>(std::countl_zero(m.shown));
    if (m.special != 0 && firstSpecial == width) firstSpecial = at + static_cast<std::size_t>(std::countr_zero(m.special));
  }
  return {kept, firstSpecial >= kept};
}

// A whole field of `width` bytes (16 past it readable) copied to `out` (16 past it writable): answers its
// length without trailing blanks and NULs, and whether that part is all plain (no control, DEL, byte above
// ASCII, `a` or `b`). One pass of fixed length for each field, so its branches are the same every record.
VORN_SCAN_INLINE FieldScan ScanFieldSse2(char* out, const char* in, std::size_t width, char a, char b) {
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  if (width > 64) return ScanWideFieldSse2(out, in, width, va, vb);
  BlockMasks m = ScanBlock(out, in, width, va, vb);
  BlockEnd end = EndOfShown(m.shown);
  // A NUL inside the kept text is a control like any other; only the trailing ones are trimmed.
  return {end.kept, (m.special & end.before) == 0};
}

// Where a stored number of at most 16 bytes (16 past it readable) has its text: from the first to past the
// last byte that is neither a blank nor a NUL, and the mask of those bytes. `last` is 0 for a number of
// blanks.
struct NumberWindow {
  __m128i bytes;
  unsigned first = 0, last = 0, mask = 0;
};
VORN_SCAN_INLINE NumberWindow NumberWindowOf(const char* in, std::size_t width) {
  NumberWindow w;
  w.bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const unsigned valid = (1u << width) - 1;
  unsigned shown = ~BlankBytes(w.bytes) & valid;
  if (shown == 0) return w;
  w.first = static_cast<unsigned>(std::countr_zero(shown));
  w.last = 32 - static_cast<unsigned>(std::countl_zero(shown));
  w.mask = ((1u << w.last) - 1) & ~((1u << w.first) - 1);
  return w;
}

// A stored number's text without the blanks (and NULs) around it, copied to `out` (16 writable): answers
// its length, or SIZE_MAX when a byte of it is not plain (a control, DEL, a high byte, `a` or `b`).
VORN_SCAN_INLINE std::size_t CopyNumberSse2(char* out, const char* in, std::size_t width, char a, char b) {
  NumberWindow w = NumberWindowOf(in, width);
  if (w.last == 0) return 0;
  if ((SpecialBytes(w.bytes, _mm_set1_epi8(a), _mm_set1_epi8(b)) & w.mask) != 0) return SIZE_MAX;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + w.first)));
  return w.last - w.first;
}

// Whether the text of a number's window is in its plain form (IsPlainNumber: a minus or none, digits without
// a leading zero, at most one point with digits on both sides), and where its digits are. Past a leading
// minus the text may hold one byte that is no digit, a point between two digits: one mask of the digits,
// then a few tests of single bytes.
struct PlainShape {
  bool plain = false;
  unsigned start = 0;  // the first digit
  unsigned point = 0;  // the point, or the window's end when there is none
  unsigned digits = 0;  // the mask of the digits in the sixteen bytes
};
VORN_SCAN_INLINE PlainShape PlainShapeOf(const char* in, const NumberWindow& w) {
  PlainShape shape;
  // 80 added, a digit ('0' is 48) is one of the ten lowest signed bytes, -128 to -119; no other byte is.
  shape.digits = static_cast<unsigned>(_mm_movemask_epi8(
      _mm_cmplt_epi8(_mm_add_epi8(w.bytes, _mm_set1_epi8(80)), _mm_set1_epi8(static_cast<char>(-118)))));
  unsigned others = w.mask & ~shape.digits;
  unsigned start = w.first;
  if (in[start] == '-') {
    others &= others - 1;  // the minus, the lowest of them
    ++start;
  }
  shape.start = start;
  if (start >= w.last || (others & (others - 1)) != 0 || (others & ((1u << start) | (1u << (w.last - 1)))) != 0)
    return shape;
  shape.point = others != 0 ? static_cast<unsigned>(std::countr_zero(others)) : w.last;
  if (others != 0 && in[shape.point] != '.') return shape;
  shape.plain = !(in[start] == '0' && start + 1 < w.last && in[start + 1] != '.');
  return shape;
}

// A stored number already in its plain form copied without its blanks, as CopyNumberSse2: SIZE_MAX for any
// other text.
VORN_SCAN_INLINE std::size_t CopyPlainNumberSse2(char* out, const char* in, std::size_t width) {
  NumberWindow w = NumberWindowOf(in, width);
  if (w.last == 0) return 0;
  if (!PlainShapeOf(in, w).plain) return SIZE_MAX;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + w.first)));
  return w.last - w.first;
}
#endif

// A whole field of `width` bytes (16 past it readable) copied to `out` (16 past it writable).
VORN_SCAN_INLINE FieldScan ScanField(char* out, const char* in, std::size_t width, char a, char b) {
#if defined(__SSE2__)
  return ScanFieldSse2(out, in, width, a, b);
#else
  return ScanFieldWords(out, in, width, a, b);
#endif
}

// A stored number of at most 16 bytes (16 past it readable), copied without its blanks: its length, 0 for
// none, SIZE_MAX when its rule does not let it through as it stands.
VORN_SCAN_INLINE std::size_t CopyNumber(char* out, const char* in, std::size_t width, char a, char b) {
#if defined(__SSE2__)
  return CopyNumberSse2(out, in, width, a, b);
#else
  return CopyNumberWords(out, in, width, a, b);
#endif
}

VORN_SCAN_INLINE std::size_t CopyPlainNumber(char* out, const char* in, std::size_t width) {
#if defined(__SSE2__)
  return CopyPlainNumberSse2(out, in, width);
#else
  return CopyPlainNumberWords(out, in, width);
#endif
}

}  // namespace vorn
