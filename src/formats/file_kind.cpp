// Identification reads the start of the file once and runs the tests of the table over it in order.
#include "formats/file_kind.h"

#include <algorithm>
#include <string>

#include "formats/dbf_table.h"
#include "formats/dbf_versions.h"
#include "formats/cdx_index.h"
#include "formats/idx_header.h"
#include "formats/mdx_index.h"

namespace vorn {

// The start of a file that the plain tests look at: as much as the most demanding of them needs.
constexpr std::size_t kIdentifiedBytes =
    std::max_element(kFileKinds.begin(), kFileKinds.end(), [](const FileKindRow& a, const FileKindRow& b) {
      return a.sizeNeeded < b.sizeNeeded;
    })->sizeNeeded;

namespace file_kinds {

// Any later table version, by the consistency of its header.
bool IsAnyTable(FileReader& file) { return ConsistentTableForm(ReadHeaderBytes(file)).has_value(); }

// The wider listing names a table's version, also of a table the plain test knows.
std::string_view TableVersionNote(FileReader& file) {
  DescriptorForm form = ConsistentTableForm(ReadHeaderBytes(file)).value_or(DescriptorForm::Dbase);
  std::uint8_t version = ReadStartBlock<kDbfVersionOffset + 1>(file)[kDbfVersionOffset];
  std::string_view note = DbfVersionNote(version, form == DescriptorForm::Dbase7);
  return note.empty() ? UnknownVersionNote(version) : note;
}

bool IsIdx(FileReader& file) {
  std::array<std::uint8_t, kCompactIdxHeaderSize> start = ReadStartBlock<kCompactIdxHeaderSize>(file);
  return IsIdxIndex(start, file.size);
}

// A file that both wider index tests take is read as an IDX, whose test is the stricter.
bool IsLaterNdx(FileReader& file) {
  std::array<std::uint8_t, kCompactIdxHeaderSize> start = ReadStartBlock<kCompactIdxHeaderSize>(file);
  return IsLaterNdxIndex(start, file.size) && !IsIdxIndex(start, file.size) && !IsCdxIndex(file) &&
         !IsMdxIndex(file);
}

bool IsCdx(FileReader& file) { return IsCdxIndex(file); }
bool IsMdx(FileReader& file) { return IsMdxIndex(file); }

}  // namespace file_kinds

namespace {

Identification Identified(const FileKindRow& row, FileReader& file, Recognition recognition) {
  if (recognition == Recognition::Wide && row.wideNote != nullptr) return {row.kind, row.wideNote(file)};
  return {row.kind, row.typeNote};
}

}  // namespace

Identification IdentifyFile(FileReader& file, Recognition recognition) {
  if (recognition == Recognition::Wide)
    for (const FileKindRow& row : kFileKinds)
      if (row.widePrecedes && row.wideTest(file)) return Identified(row, file, recognition);
  std::array<std::uint8_t, kIdentifiedBytes> start = ReadStartBlock<kIdentifiedBytes>(file);
  for (const FileKindRow& row : kFileKinds) {
    if (row.test == nullptr || file.size < row.sizeNeeded || !row.test(start)) continue;
    return Identified(row, file, recognition);
  }
  if (recognition == Recognition::Plain) return {};
  for (const FileKindRow& row : kFileKinds)
    if (row.wideTest != nullptr && !row.widePrecedes && row.wideTest(file)) return Identified(row, file, recognition);
  return {};
}

const FileKindRow* KindRow(FileKind kind) {
  for (const FileKindRow& row : kFileKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

FileKind KindOfLetter(char letter, Recognition recognition) {
  for (const FileKindRow& row : kFileKinds)
    if (row.letter == letter && (!row.askedOnlyWide || recognition == Recognition::Wide)) return row.kind;
  return FileKind::NotRecognised;
}

std::string KindChoices(Recognition recognition) {
  std::string choices;
  for (const FileKindRow& row : kFileKinds) {
    if (row.askedOnlyWide && recognition != Recognition::Wide) continue;
    if (!choices.empty()) choices += ", ";
    choices += row.questionWord;
  }
  return choices;
}

}  // namespace vorn
