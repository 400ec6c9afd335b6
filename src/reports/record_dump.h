// The records of one table as text: tabular with a heading, fixed-width SDF, or delimited.
#pragma once

#include <string_view>

#include "formats/dbf_table.h"
#include "formats/record_selection.h"
#include "platform/characters.h"
#include "platform/files.h"
#include "reports/line_writer.h"
#include "text/code_pages.h"
#include "text/terminal_characters.h"

namespace vorn {

enum class RecordLayout { Tabular, Sdf, Delimited };

struct DumpOptions {
  RecordLayout layout = RecordLayout::Tabular;
  char delimiter = ' ';
  bool recordsOnly = false;  // the structure report was discarded: the dump names the table itself
  CodePage codePage = DosCodePage();  // of the table's texts, for a terminal
  // Wide: the binary types of later tables are shown as text in the tabular and delimited layouts.
  TableReading reading = TableReading::Plain;
  SelectionRequest selection;  // the fields and records to show, and the conditions records meet
  // For the conditions on texts: the code page the table's texts are stored in, and the system's converter.
  CodePage storedCodePage = DosCodePage();
  Characters* characters = nullptr;
};

// Opens the table at `currentPath` a second time and writes every record, deleted or not, in file order
// (with a selection: the chosen fields of the chosen records). `table` is the decoded header and descriptors;
// `foundName` is the name the dump's title shows. False when the selection names what the table lacks,
// told on standard error by a line that `names` shows; no record is written then.
bool DumpRecords(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view foundName,
                 std::string_view currentPath, const DumpOptions& options, TerminalCharacters& names);

}  // namespace vorn
