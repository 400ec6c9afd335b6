// Visual FoxPro's hidden _NullFlags field: the descriptor flag that gives a field a null bit, and the test of
// a bit in a record's stored flags. Which bit belongs to which field is the record's layout
// (formats/record_fields.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorn {

constexpr std::uint8_t kFieldMayBeNull = 0x02;
// The widest _NullFlags field there can be (a descriptor's width is one byte): room for every bit of any
// table, up to two a field.
constexpr std::size_t kLongestNullFlags = 255;

// Whether bit `bit` (or -1, none) is set in the stored null flags.
inline bool IsNullBitSet(std::span<const std::uint8_t> flags, int bit) {
  if (bit < 0 || static_cast<std::size_t>(bit / 8) >= flags.size()) return false;
  return (flags[static_cast<std::size_t>(bit / 8)] >> (bit % 8) & 1) != 0;
}

}  // namespace vorn
