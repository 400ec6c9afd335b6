// The structure of one table: name, last update, record count, a row per field and the record width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/dbf_table.h"
#include "reports/line_writer.h"
#include "text/code_pages.h"

namespace vorn {

// `recordsOnly`: the report is written to the null device, so that only the record dump reaches the output.
// `codePage`: the table's, in which a terminal shows its field names.
// `reading`: a table read wide gets a type word for every later field type, rows as wide as its longest
// name, and notes on what its header gets wrong, then `moreNotes` (what the files beside it get wrong).
void ReportTableStructure(LineWriter& writer, const DbfTable& table, std::string_view foundName, bool recordsOnly,
                          const CodePage& codePage, TableReading reading = TableReading::Plain,
                          const std::vector<std::string>& moreNotes = {});

}  // namespace vorn
