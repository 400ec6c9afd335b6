// The binary field types of later tables, decoded to text: Visual FoxPro's Integer, Double, Currency and
// DateTime, dBASE 7's Long, Autoincrement, Double and Timestamp.
//
//   type  bytes  stored as
//   I +     4    signed, least significant byte first; dBASE 7: most significant byte first with the
//                sign bit inverted ("leftmost bit used to indicate sign, 0 negative")
//   B O     8    an IEEE double, least significant byte first (B only in Visual FoxPro: a memo elsewhere)
//   Y       8    a signed count of ten-thousandths, least significant byte first
//   T       8    a Julian day number, then milliseconds since midnight, each 4 bytes, least significant first
//   @       8    an IEEE double, most significant byte first: milliseconds from the start of day 1, which
//                is 0001-01-01 (the BDE's timestamp)
//   M G P   4    a memo's block number, unsigned, least significant byte first (Visual FoxPro's memo
//   (B)          references; B only outside Visual FoxPro); the 10-digit references are text
//
// Sources: Microsoft, "Table File Structure" (Visual FoxPro); dbase.com, "Data File Header Structure for the
// dBASE Version 7 Table File"; the field parser of dbfread, whose readings the tests compare with. dBASE's
// page gives the timestamp as two longs, days from 4713 BC and milliseconds, and dbfread reads it so; the
// files say otherwise. Free Pascal's TDbf (dbf_dbffile.pas and dbf_common.pas: DateTimeToBDETimeStamp, then
// SwapInt64BE) writes the double, and values quoted from dBASE's own tables decode by it
// (42 CC B2 0E 03 40 DF 00 is 2000-08-16 17:21:41.310).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/dbf_table.h"

namespace vorn {

enum class BinaryType { None, Integer, Dbase7Integer, Double, Currency, DateTime, Timestamp, MemoBlock };

// Both kinds of date and time, which the exports write alike.
constexpr bool IsDateTime(BinaryType type) { return type == BinaryType::DateTime || type == BinaryType::Timestamp; }

// How a field's bytes are decoded; None for a type stored as text, or a width that type never has.
BinaryType BinaryTypeOf(const FieldDescriptor& field, std::uint8_t version, DescriptorForm form);

// The most characters the text of a type takes.
std::size_t BinaryTextWidth(BinaryType type);

// Writes the text of one stored value to `out` (room for BinaryTextWidth) and gives its length: a whole
// number, the shortest digits that give the double back, four decimals, or YYYYMMDDhhmmss. Blank bytes, and
// a DateTime of day 0 or a memo block 0 (no memo), give no text; a DateTime outside the years 1 to 9999 gives "*" in every column.
std::size_t BinaryText(BinaryType type, std::span<const std::uint8_t> stored, char* out);

// The text of a field's value from its stored bytes, written to `out` (room for BinaryTextWidth): none
// when the bytes are fewer than the field's width (a record cut short by the end of the file).
inline std::string_view BinaryFieldText(BinaryType type, std::string_view stored, std::uint32_t width, char* out) {
  if (stored.size() != width) return {};
  return {out, BinaryText(type, {reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()}, out)};
}

}  // namespace vorn
