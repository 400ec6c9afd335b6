// Visual FoxPro's hidden _NullFlags field: one bit for each field that may be null and one more for each
// varchar or varbinary (set when its length is kept in its last byte), given in field order. Source:
// Microsoft, "Table File Structure" (Visual FoxPro documentation), the field flags and the null flags field.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/dbf_table.h"

namespace vorn {

constexpr std::uint8_t kFieldMayBeNull = 0x02;
// The widest _NullFlags field there can be (a descriptor's width is one byte): room for every bit of any
// table, up to two a field.
constexpr std::size_t kLongestNullFlags = 255;

struct NullBits {
  int nullBit = -1;    // the bit that makes the field's value null
  int lengthBit = -1;  // the bit that says a varchar's length is in its last byte
};

struct NullFlagsLayout {
  std::optional<std::size_t> field;  // the _NullFlags field's index, when the table has one
  std::uint64_t offset = 0;          // its bytes in the record (the deletion flag at 0)
  std::uint32_t width = 0;
  std::vector<NullBits> bits;  // one a field of the table
};

// Only Visual FoxPro tables (versions 0x30 to 0x32) have them; for others, no field and no bits.
NullFlagsLayout NullFlagsOf(const DbfTable& table);

// Whether bit `bit` (or -1, none) is set in the stored null flags.
inline bool IsNullBitSet(std::span<const std::uint8_t> flags, int bit) {
  if (bit < 0 || static_cast<std::size_t>(bit / 8) >= flags.size()) return false;
  return (flags[static_cast<std::size_t>(bit / 8)] >> (bit % 8) & 1) != 0;
}

}  // namespace vorn
