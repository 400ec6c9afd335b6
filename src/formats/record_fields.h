// A table's record, field by field: where each field's bytes lie, how wide they are, what kind of value they
// hold and which of Visual FoxPro's null flag bits belong to it. Computed once per table from its
// descriptors; every reader of records (the dump, the exports) takes its offsets from here.
//
// A record begins with its deletion flag (one byte, "*" for deleted); the fields follow in descriptor order,
// each taking its data width. Visual FoxPro's hidden _NullFlags field holds one bit for each field that may
// be null and one more for each varchar or varbinary (set when its length is kept in its last byte), given
// in field order, the null bit before the length bit. Source: Microsoft, "Table File Structure" (Visual
// FoxPro documentation), the field flags and the null flags field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/binary_values.h"
#include "formats/dbf_table.h"

namespace vorn {

// What a field's bytes hold, as the readers of values tell them apart.
enum class ValueKind { Text, VarText, Number, Date, Logical, Memo, Binary, NullFlags };

struct StoredField {
  ValueKind kind = ValueKind::Text;
  BinaryType binary = BinaryType::None;
  std::uint64_t offset = 0;  // in the record, whose first byte is the deletion flag
  std::uint32_t width = 0;
  int nullBit = -1;    // the bit of _NullFlags that makes the value null
  int lengthBit = -1;  // the bit that says a varchar's length is in its last byte
};

struct RecordFields {
  std::vector<StoredField> fields;  // one a descriptor, in the table's order
  std::optional<std::size_t> nullFlags;  // the _NullFlags field's index, when the table has one
  std::uint64_t size = 1;  // the bytes of a record by the descriptors, the deletion flag included

  // Where the record keeps its null flags (nothing when the table has none).
  std::uint64_t NullFlagsOffset() const { return nullFlags ? fields[*nullFlags].offset : 0; }
  std::uint32_t NullFlagsWidth() const { return nullFlags ? fields[*nullFlags].width : 0; }
};

// The kind of a field's value, given how its bytes decode (BinaryTypeOf).
ValueKind ValueKindOf(const FieldDescriptor& field, BinaryType binary);

// Only Visual FoxPro tables (versions 0x30 to 0x32) have null flags; for others every bit is -1.
RecordFields RecordFieldsOf(const DbfTable& table);

// Whether any field refers to a memo file.
bool HasMemoFields(const DbfTable& table);

}  // namespace vorn
