// Identification reads the start of the file once and runs the tests of the table over it in order.
#include "formats/file_kind.h"

#include <algorithm>

namespace vorn {

// The start of a file that the tests look at: as much as the most demanding of them needs.
constexpr std::size_t kIdentifiedBytes =
    std::max_element(kFileKinds.begin(), kFileKinds.end(), [](const FileKindRow& a, const FileKindRow& b) {
      return a.sizeNeeded < b.sizeNeeded;
    })->sizeNeeded;

FileKind IdentifyFile(FileReader& file) {
  std::array<std::uint8_t, kIdentifiedBytes> start = ReadStartBlock<kIdentifiedBytes>(file);
  for (const FileKindRow& row : kFileKinds) {
    if (row.test != nullptr && file.size >= row.sizeNeeded && row.test(start)) return row.kind;
  }
  return FileKind::NotRecognised;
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
