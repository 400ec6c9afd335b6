// The kinds of file VORN knows, as one table: each row holds a kind's letter at the type question, its
// labels, the bytes its plain test needs, its plain test and its wider test (/x). Identification, the
// question's letters and the report each kind gets (the app's table keyed by these rows) all come from it;
// a new kind is a decoder, a report and a row.
//
// The plain tests run in the table's order and the first that holds decides; with /x, when none holds, the
// wider tests run in the same order. Under /x the wider tests of the kinds marked widePrecedes run first of
// all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bytes/file_reader.h"
#include "formats/signatures.h"

namespace vorn {

enum class FileKind { Dbf, Ntx, Ndx, Fdx, Idx, Cdx, Mdx, NotRecognised };

struct FileKindRow {
  FileKind kind;
  char letter;                    // the answer that names it at the type question
  std::string_view questionWord;  // how the question offers it, its letter in upper case
  std::string_view typeName;      // the label of the /id listing and the index reports
  std::string_view typeNote;
  std::size_t sizeNeeded;  // a shorter file fails the plain test
  bool (*test)(std::span<const std::uint8_t> start);  // null for kinds only a user's answer or /x names
  bool (*wideTest)(FileReader& file);                 // null for kinds /x knows no better
  // The note /x lists for a file of the kind, when it is not typeNote (a table's version); null for none.
  std::string_view (*wideNote)(FileReader& file);
  bool wideOnly;  // reported only under /x, even when the user names it
  bool askedOnlyWide;  // offered at the type question only under /x
  // Under /x its wider test runs before the plain tests: its header can pass an older kind's plain test (an
  // MDX's passes the NDX test's few checks) and is better told by its own.
  bool widePrecedes;
};

namespace file_kinds {
bool IsAnyTable(FileReader& file);
std::string_view TableVersionNote(FileReader& file);
bool IsIdx(FileReader& file);
bool IsLaterNdx(FileReader& file);
bool IsCdx(FileReader& file);
bool IsMdx(FileReader& file);
}  // namespace file_kinds

inline constexpr std::array<FileKindRow, 7> kFileKinds = {{
    {FileKind::Dbf, 'D', "Dbf", "DBF", "file", 64, IsDbfTable, file_kinds::IsAnyTable, file_kinds::TableVersionNote,
     false, false, false},
    {FileKind::Ntx, 'T', "nTx", "NTX", "(Clipper index)", 628, IsNtxIndex, nullptr, nullptr, false, false, false},
    {FileKind::Ndx, 'N', "Ndx", "NDX", "(dBase III index)", 25, IsNdxIndex, file_kinds::IsLaterNdx, nullptr, false,
     false, false},
    {FileKind::Fdx, 'F', "Fdx", "", "", 0, nullptr, nullptr, nullptr, false, false, false},
    // Recognised by content only by the wider tests; its labels show only then.
    {FileKind::Idx, 'I', "Idx", "IDX", "(FoxPro index)", 0, nullptr, file_kinds::IsIdx, nullptr, true, false, false},
    // The compound kinds: only /x knows them, at the question too.
    {FileKind::Cdx, 'C', "Cdx", "CDX", "(FoxPro compound index)", 0, nullptr, file_kinds::IsCdx, nullptr, true, true,
     true},
    {FileKind::Mdx, 'M', "Mdx", "MDX", "(dBASE production index)", 0, nullptr, file_kinds::IsMdx, nullptr, true,
     true, true},
}};

// Plain: the plain tests of the table. Wide: when none holds, also the wider tests.
enum class Recognition { Plain, Wide };

struct Identification {
  FileKind kind = FileKind::NotRecognised;
  std::string_view typeNote;  // the listing's note: the kind's own, or the table version the wider test found
};

// The kind of the open file by its content; NotRecognised when no test holds.
Identification IdentifyFile(FileReader& file, Recognition recognition = Recognition::Plain);

// The row of a kind; null for NotRecognised.
const FileKindRow* KindRow(FileKind kind);

// The kind a letter names (upper case) at the question as `recognition` asks it; NotRecognised for any other.
FileKind KindOfLetter(char letter, Recognition recognition = Recognition::Plain);

// The kinds as the type question offers them: "Dbf, nTx, Ndx, Fdx, Idx", and under /x the compound kinds.
std::string KindChoices(Recognition recognition = Recognition::Plain);

}  // namespace vorn
