// Field bytes into a record line: block copies for short fields, and the trimming of character fields. Kept
// inline: they run once per field of every record.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "reports/line_writer.h"

namespace vorn {

// Short copies without a call per field: blocks of 16 bytes, which may read and write up to 15 bytes past
// both ranges. The read buffer has that slack, and so has every Room() of a line; bytes written past a field
// are overwritten by what follows or never kept.
constexpr std::size_t kBlock = 16;
static_assert(kRoomSlack >= kBlock);

inline void CopyBlocks(char* out, const char* in, std::size_t count) {
  for (std::size_t i = 0; i < count; i += kBlock) std::memcpy(out + i, in + i, kBlock);
}

// The first block is written whatever the count (a column's usual pad of three blanks takes no loop): for a
// count of 0 that is 16 bytes of the slack, which what follows overwrites.
inline void FillBlanks(char* out, std::size_t count) {
  static constexpr char kBlanks[kBlock] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::memcpy(out, kBlanks, kBlock);
  for (std::size_t i = kBlock; i < count; i += kBlock) std::memcpy(out + i, kBlanks, kBlock);
}

// A whole character field as the delimited layout shows it: no leading blanks or tabs, no trailing blanks.
inline std::string_view TrimmedView(std::string_view text) {
  std::size_t first = 0;
  // Most texts begin with a letter: one test passes them (a blank and a tab are both below "!").
  if (!text.empty() && static_cast<unsigned char>(text[0]) <= ' ') {
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
  }
  std::size_t end = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time: XOR with blanks leaves zero bytes for blanks, and the highest non-zero byte of
    // the word is the last byte that is not a blank.
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
    while (end - first >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + end - 8, 8);
      word ^= kEightBlanks;
      if (word != 0) return {text.data() + first, end - static_cast<std::size_t>(std::countl_zero(word) / 8) - first};
      end -= 8;
    }
  }
  while (end > first && text[end - 1] == ' ') --end;
  return {text.data() + first, end - first};
}

}  // namespace vorn
