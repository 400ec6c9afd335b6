// The kinds of file VORN knows, as one table in the order the tests run: the first test that holds decides.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "bytes/file_reader.h"
#include "formats/signatures.h"

namespace vorn {

enum class FileKind { Dbf, Ntx, Ndx, Fdx, Idx, NotRecognised };

struct FileKindRow {
  FileKind kind;
  char letter;                // the answer that names it at the type question
  std::string_view typeName;  // the label of the /id listing and the index reports
  std::string_view typeNote;
  std::size_t sizeNeeded;     // a shorter file fails the test
  bool (*test)(std::span<const std::uint8_t> start);  // null for kinds only a user's answer names
};

inline constexpr std::array<FileKindRow, 5> kFileKinds = {{
    {FileKind::Dbf, 'D', "DBF", "file", 64, IsDbfTable},
    {FileKind::Ntx, 'T', "NTX", "(Clipper index)", 628, IsNtxIndex},
    {FileKind::Ndx, 'N', "NDX", "(dBase III index)", 25, IsNdxIndex},
    {FileKind::Fdx, 'F', "", "", 0, nullptr},
    // Recognised by content only by the wider tests; its labels show only then.
    {FileKind::Idx, 'I', "IDX", "(FoxPro index)", 0, nullptr},
}};

// Plain: the three tests of the table above. Wide: when none holds, also every later table version (by the
// consistency of its header), FoxPro IDX indexes and NDX indexes as xbase64 writes them.
enum class Recognition { Plain, Wide };

struct Identification {
  FileKind kind = FileKind::NotRecognised;
  std::string_view typeNote;  // the listing's note: the kind's own, or the table version the wider test found
};

// The kind of the open file by its content; NotRecognised when no test holds.
Identification IdentifyFile(FileReader& file, Recognition recognition = Recognition::Plain);

// The row of a kind; null for NotRecognised.
const FileKindRow* KindRow(FileKind kind);

// The kind a letter names (upper case); NotRecognised for any other.
FileKind KindOfLetter(char letter);

}  // namespace vorn
