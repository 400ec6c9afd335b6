// Reading a container's rows: two passes over its records, the first for the table's row, the second for
// its fields' rows, so the container's size costs time, not memory.
#include "formats/database_container.h"

#include <algorithm>
#include <array>
#include <optional>

#include "bytes/stored_number.h"
#include "formats/dbf_versions.h"
#include "formats/record_fields.h"
#include "text/name_pattern.h"

namespace vorn {
namespace {

struct ContainerColumns {
  const StoredField* objectId = nullptr;
  const StoredField* parentId = nullptr;
  const StoredField* objectType = nullptr;
  const StoredField* objectName = nullptr;
};

std::string TrimmedText(std::span<const std::uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::span<const std::uint8_t> FieldBytes(const std::vector<std::uint8_t>& record, const StoredField& field) {
  return std::span<const std::uint8_t>(record).subspan(field.offset, field.width);
}

// Visits every record that is not deleted until `visit` answers false.
template <typename Visit>
void ForEachRow(FileReader& container, const DbfTable& table, Visit visit) {
  std::uint64_t length = table.header.recordLength;
  if (length == 0 || table.recordsStart >= table.fileSize) return;
  std::uint64_t records = std::min<std::uint64_t>(table.header.recordCount, (table.fileSize - table.recordsStart) / length);
  std::vector<std::uint8_t> record(length);
  SeekTo(container, table.recordsStart);
  for (std::uint64_t n = 0; n < records; ++n) {
    ReadBytes(container, record);
    if (record[0] == '*') continue;
    if (!visit(record)) return;
  }
}

}  // namespace

std::string BacklinkOf(FileReader& file, const DbfTable& table) {
  // A header too short to hold the backlink after its terminator has none.
  if (!IsVisualFoxProVersion(table.header.version) || !table.terminatorOffset ||
      *table.terminatorOffset + 1 + kBacklinkSize > table.header.headerLength)
    return std::string();
  std::array<std::uint8_t, kBacklinkSize> backlink{};
  SeekTo(file, *table.terminatorOffset + 1);
  ReadBytes(file, backlink);
  return TextFieldAt(backlink, 0, kBacklinkSize);
}

ContainerNames ReadContainerNames(FileReader& container, std::string_view tableName, std::size_t mostFields) {
  ContainerNames result;
  DbfTable table = ReadDbfTable(container, TableReading::Wide);
  RecordFields layout = RecordFieldsOf(table);
  ContainerColumns columns;
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    const FieldDescriptor& field = table.fields[i];
    const StoredField* stored = &layout.fields[i];
    if (stored->offset + stored->width > table.header.recordLength) continue;
    if (EqualsCaseBlind(field.name, "OBJECTID") && field.type == 'I') columns.objectId = stored;
    if (EqualsCaseBlind(field.name, "PARENTID") && field.type == 'I') columns.parentId = stored;
    if (EqualsCaseBlind(field.name, "OBJECTTYPE") && field.type == 'C') columns.objectType = stored;
    if (EqualsCaseBlind(field.name, "OBJECTNAME") && field.type == 'C') columns.objectName = stored;
  }
  if (!columns.objectId || !columns.parentId || !columns.objectType || !columns.objectName) {
    result.problem = "is no database container (it lacks OBJECTID, PARENTID, OBJECTTYPE or OBJECTNAME)";
    return result;
  }
  std::optional<std::uint32_t> tableId;
  ForEachRow(container, table, [&](const std::vector<std::uint8_t>& record) {
    if (TrimmedText(FieldBytes(record, *columns.objectType)) == "Table" &&
        EqualsCaseBlind(TrimmedText(FieldBytes(record, *columns.objectName)), tableName)) {
      tableId = Uint32At(FieldBytes(record, *columns.objectId), 0);
      return false;
    }
    return true;
  });
  if (!tableId) {
    result.problem = "holds no table " + std::string(tableName);
    return result;
  }
  ForEachRow(container, table, [&](const std::vector<std::uint8_t>& record) {
    if (TrimmedText(FieldBytes(record, *columns.objectType)) == "Field" &&
        Uint32At(FieldBytes(record, *columns.parentId), 0) == *tableId)
      result.names.push_back(TrimmedText(FieldBytes(record, *columns.objectName)));
    return result.names.size() <= mostFields;
  });
  return result;
}

std::string LongNamesMisfit(const DbfTable& table, const std::vector<std::string>& names) {
  std::size_t fields = 0;
  for (const FieldDescriptor& field : table.fields) fields += field.type == '0' ? 0 : 1;
  if (names.size() != fields)
    return "gives " + std::to_string(names.size()) + " long field names for the table's " + std::to_string(fields);
  std::size_t n = 0;
  for (const FieldDescriptor& field : table.fields) {
    if (field.type == '0') continue;
    const std::string& name = names[n++];
    if (field.name.empty() || name.size() < field.name.size() ||
        !EqualsCaseBlind(std::string_view(name).substr(0, field.name.size()), field.name))
      return "names field " + std::to_string(n) + " " + name + ", which does not begin with its stored name " +
             field.name;
  }
  return std::string();
}

}  // namespace vorn
