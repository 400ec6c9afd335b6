// The bits are handed out in field order, the null bit before the length bit of the same field.
#include "formats/null_flags.h"

#include "formats/dbf_versions.h"

namespace vorn {

NullFlagsLayout NullFlagsOf(const DbfTable& table) {
  NullFlagsLayout layout;
  layout.bits.resize(table.fields.size());
  if (!IsVisualFoxProVersion(table.header.version)) return layout;
  std::uint64_t offset = 1;
  int next = 0;
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    const FieldDescriptor& field = table.fields[i];
    if (field.type == '0') {
      layout.field = i;
      layout.offset = offset;
      layout.width = DataWidth(field);
    } else {
      if ((field.flags & kFieldMayBeNull) != 0) layout.bits[i].nullBit = next++;
      if (field.type == 'V' || field.type == 'Q') layout.bits[i].lengthBit = next++;
    }
    offset += DataWidth(field);
  }
  return layout;
}

}  // namespace vorn
