// The records of one table as text: tabular with a heading, fixed-width SDF, or delimited.
#pragma once

#include <string_view>

#include "formats/dbf_table.h"
#include "platform/files.h"
#include "reports/line_writer.h"
#include "text/code_pages.h"

namespace vorn {

enum class RecordLayout { Tabular, Sdf, Delimited };

struct DumpOptions {
  RecordLayout layout = RecordLayout::Tabular;
  char delimiter = ' ';
  bool recordsOnly = false;  // the structure report was discarded: the dump names the table itself
  CodePage codePage = DosCodePage();  // of the table's texts, for a terminal
  // Wide: the binary types of later tables are shown as text in the tabular and delimited layouts.
  TableReading reading = TableReading::Plain;
};

// Opens the table at `currentPath` a second time and writes every record, deleted or not, in file order.
// `table` is the decoded header and descriptors; `foundName` is the name the dump's title shows.
void DumpRecords(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view foundName,
                 std::string_view currentPath, const DumpOptions& options);

}  // namespace vorn
