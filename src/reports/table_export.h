// A table's records as data for other programs: CSV (RFC 4180) or JSON Lines, values decoded by their types,
// texts in UTF-8, memo texts from the memo file. Nothing but data reaches standard output.
#pragma once

#include <string>
#include <string_view>

#include "formats/dbf_table.h"
#include "formats/memo_file.h"
#include "formats/record_selection.h"
#include "reports/line_writer.h"
#include "text/export_text.h"
#include "text/terminal_characters.h"

namespace vorn {

enum class ExportFormat { Csv, Json, Sqlite, Postgres, PostgresInserts };

struct ExportOptions {
  ExportFormat format = ExportFormat::Csv;
  char separator = ',';      // CSV
  bool withDeleted = false;  // deleted records too, marked in a first column or member "_deleted"
  std::string tableName;     // SQL: the table the rows go into
  bool dropTable = false;    // SQL: DROP TABLE IF EXISTS before CREATE TABLE
  bool appendRows = false;   // SQL: no CREATE TABLE, the rows into a table that exists
  bool blankNull = false;    // SQL: a blank character value is NULL rather than ''
  SelectionRequest selection;  // the fields and records to write, and the conditions records meet
};

// A table's name in SQL, from its file's name: the base name lower-cased, every byte outside a-z, 0-9 and
// "_" as "_", and "t_" before a leading digit ("2024 Sales.DBF" is t_2024_sales).
std::string SqlTableName(std::string_view fileName);

// Where the table's memo texts are: an open memo file, or none with the reason (empty when the table
// needs none). A memo that cannot be read is left empty, and the first such problem is told on standard
// error, naming `tableName`.
struct MemoSource {
  MemoFile* file = nullptr;
  std::string missing;  // why there is no memo file, told at the first memo that needs one
};

// Reads the records at `currentPath` through a second handle and writes them. Lines on standard error name
// the table as `names` shows it to a terminal; only such a line asks, so an export without one never loads
// the locale.
// False when the table could not be written: it could not be opened again, or a database would not take its
// columns (the line on standard error says which).
bool ExportRecords(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view currentPath,
                   TerminalCharacters& names, MemoSource& memos, const ExportText& text,
                   const ExportOptions& options);

}  // namespace vorn
