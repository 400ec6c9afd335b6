// Identification reads the start of the file once and runs the tests of the table over it in order.
#include "formats/file_kind.h"

#include <algorithm>

#include "formats/dbf_table.h"
#include "formats/dbf_versions.h"
#include "formats/idx_header.h"

namespace vorn {

// The start of a file that the tests look at: as much as the most demanding of them needs.
constexpr std::size_t kIdentifiedBytes =
    std::max_element(kFileKinds.begin(), kFileKinds.end(), [](const FileKindRow& a, const FileKindRow& b) {
      return a.sizeNeeded < b.sizeNeeded;
    })->sizeNeeded;

namespace {

// The wider listing names a table's version, also of a table the plain test knows.
std::string_view VersionNote(std::uint8_t version, DescriptorForm form) {
  std::string_view note = DbfVersionNote(version, form == DescriptorForm::Dbase7);
  return note.empty() ? UnknownVersionNote(version) : note;
}

}  // namespace

Identification IdentifyFile(FileReader& file, Recognition recognition) {
  std::array<std::uint8_t, kIdentifiedBytes> start = ReadStartBlock<kIdentifiedBytes>(file);
  for (const FileKindRow& row : kFileKinds) {
    if (row.test == nullptr || file.size < row.sizeNeeded || !row.test(start)) continue;
    if (row.kind == FileKind::Dbf && recognition == Recognition::Wide) {
      std::vector<std::uint8_t> header = ReadHeaderBytes(file);
      return {row.kind, VersionNote(start[kDbfVersionOffset],
                                    ConsistentTableForm(header).value_or(DescriptorForm::Dbase))};
    }
    return {row.kind, row.typeNote};
  }
  if (recognition == Recognition::Plain) return {};
  std::vector<std::uint8_t> header = ReadHeaderBytes(file);
  if (std::optional<DescriptorForm> form = ConsistentTableForm(header))
    return {FileKind::Dbf, VersionNote(header[kDbfVersionOffset], *form)};
  std::array<std::uint8_t, kCompactIdxHeaderSize> indexStart = ReadStartBlock<kCompactIdxHeaderSize>(file);
  if (IsIdxIndex(indexStart, file.size)) return {FileKind::Idx, KindRow(FileKind::Idx)->typeNote};
  if (IsLaterNdxIndex(indexStart, file.size)) return {FileKind::Ndx, KindRow(FileKind::Ndx)->typeNote};
  return {};
}

const FileKindRow* KindRow(FileKind kind) {
  for (const FileKindRow& row : kFileKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

FileKind KindOfLetter(char letter) {
  for (const FileKindRow& row : kFileKinds)
    if (row.letter == letter) return row.kind;
  return FileKind::NotRecognised;
}

}  // namespace vorn
