// Field bytes into a record line: block copies for short fields, and the trimming of character fields. Kept
// inline: they run once per field of every record.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "reports/line_writer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

// Short copies without a call per field: blocks of 16 bytes, which may read and write up to 15 bytes past
// both ranges. The read buffer has that slack, and so has every Room() of a line; bytes written past a field
// are overwritten by what follows or never kept.
constexpr std::size_t kBlock = 16;
static_assert(kRoomSlack >= kBlock);

inline void CopyBlocks(char* out, const char* in, std::size_t count) {
  for (std::size_t i = 0; i < count; i += kBlock) std::memcpy(out + i, in + i, kBlock);
}

inline void FillBlanks(char* out, std::size_t count) {
  static constexpr char kBlanks[kBlock] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < count; i += kBlock) std::memcpy(out + i, kBlanks, kBlock);
}

// A whole character field as the delimited layout shows it: no leading blanks or tabs, no trailing blanks.
#if defined(__SSE2__)
// Sixteen bytes at a time, reading up to 15 past the text (the read buffer's slack), over the whole width
// whatever the bytes: a field's width is the same in every record, so the loop's branches are predicted,
// where a loop that stops at the first letter is not.
inline std::string_view TrimmedView(std::string_view text) {
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const std::size_t width = text.size();
  std::size_t first = width;
  std::size_t end = 0;
  for (std::size_t i = 0; i < width; i += kBlock) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    unsigned valid = width - i >= kBlock ? 0xFFFFu : (1u << (width - i)) - 1;
    unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, blank)));
    unsigned tabs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, tab)));
    unsigned kept = ~blanks & valid;            // what trailing blanks do not cover
    unsigned shown = ~(blanks | tabs) & valid;  // what leading blanks and tabs do not cover
    end = kept != 0 ? i + 32 - static_cast<std::size_t>(std::countl_zero(kept)) : end;
    first = first == width && shown != 0 ? i + static_cast<std::size_t>(std::countr_zero(shown)) : first;
  }
  return first < end ? text.substr(first, end - first) : std::string_view();
}
#else
inline std::string_view TrimmedView(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
  std::size_t end = text.size();
  while (end > first && text[end - 1] == ' ') --end;
  return text.substr(first, end - first);
}
#endif

}  // namespace vorn
