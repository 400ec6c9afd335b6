// What is wrong in a table and what it takes to hold its data: one pass over the records, then a report of
// each field's blank, null and invalid values (with the first records that hold them), the facts that size
// a database's columns (longest text, digits, ranges, distinct values), and the table's own troubles
// (deletion flags, end marks, memos that cannot be read, what the header gets wrong). Memory stays the same
// for any table: a few counters and a 2 KiB sketch a field.
#pragma once

#include <string_view>

#include "formats/dbf_table.h"
#include "formats/record_selection.h"
#include "reports/line_writer.h"
#include "reports/table_export.h"
#include "text/code_pages.h"
#include "text/export_text.h"
#include "text/terminal_characters.h"

namespace vorn {

struct CheckOptions {
  bool json = false;         // JSON Lines for programs instead of the report for people
  bool withDeleted = false;  // deleted records counted in the field figures too
  SelectionRequest selection;  // the fields and records to check
};

enum class CheckOutcome {
  Clean,        // every value valid and nothing noted
  Findings,     // something invalid or noted
  NotReadable,  // the table could not be opened again (told on standard error)
};

// Reads the records at `currentPath` through a handle of its own and writes the report: through the line
// writer (cut and paged on the console as every report) or, with `json`, as data. `foundName` names the
// table in the report, `codePage` is the one its texts are stored in, `text` converts them.
CheckOutcome CheckTable(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view foundName,
                        std::string_view currentPath, TerminalCharacters& names, MemoSource& memos,
                        const CodePage& codePage, const ExportText& text, const CheckOptions& options);

}  // namespace vorn
