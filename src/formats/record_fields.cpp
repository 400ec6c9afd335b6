// The bits are handed out in field order, the null bit before the length bit of the same field.
#include "formats/record_fields.h"

#include <algorithm>

#include "formats/dbf_versions.h"
#include "formats/null_flags.h"

namespace vorn {

ValueKind ValueKindOf(const FieldDescriptor& field, BinaryType binary) {
  if (binary == BinaryType::MemoBlock) return ValueKind::Memo;
  if (binary != BinaryType::None) return ValueKind::Binary;
  switch (field.type) {
    case 'N':
    case 'F': return ValueKind::Number;
    case 'D': return ValueKind::Date;
    case 'L': return ValueKind::Logical;
    case 'M':
    case 'G':
    case 'P':
    case 'B': return ValueKind::Memo;  // B here is dBASE's binary memo: Visual FoxPro's double is binary above
    case 'V':
    case 'Q': return ValueKind::VarText;
    case '0': return ValueKind::NullFlags;
    default: return ValueKind::Text;
  }
}

RecordFields RecordFieldsOf(const DbfTable& table) {
  RecordFields record;
  record.fields.reserve(table.fields.size());
  bool hasNullFlags = IsVisualFoxProVersion(table.header.version);
  std::uint64_t offset = 1;
  int nextBit = 0;
  for (const FieldDescriptor& descriptor : table.fields) {
    StoredField field;
    field.binary = BinaryTypeOf(descriptor, table.header.version, table.form);
    field.kind = ValueKindOf(descriptor, field.binary);
    field.offset = offset;
    field.width = DataWidth(descriptor);
    if (hasNullFlags) {
      if (descriptor.type == '0') {
        record.nullFlags = record.fields.size();
      } else {
        if ((descriptor.flags & kFieldMayBeNull) != 0) field.nullBit = nextBit++;
        if (descriptor.type == 'V' || descriptor.type == 'Q') field.lengthBit = nextBit++;
      }
    }
    offset += field.width;
    record.fields.push_back(field);
  }
  record.size = offset;
  return record;
}

bool HasMemoFields(const DbfTable& table) {
  return std::any_of(table.fields.begin(), table.fields.end(), [&](const FieldDescriptor& field) {
    return ValueKindOf(field, BinaryTypeOf(field, table.header.version, table.form)) == ValueKind::Memo;
  });
}

}  // namespace vorn
