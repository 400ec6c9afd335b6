// The options of one run, set only while the leading option words are read.
#pragma once

#include <optional>
#include <string>

#include "formats/record_selection.h"
#include "reports/table_export.h"
#include "text/code_pages.h"

namespace vorn {

struct RunOptions {
  bool pause = false;
  bool dump = false;
  bool dumpOnly = false;
  bool sdf = false;
  bool delimited = false;
  bool autoSkip = false;
  bool idOnly = false;
  char delimiter = ' ';
  bool allVersions = false;          // /x: every later table version and index kind, read as its header shows
  std::optional<ExportFormat> exportFormat;  // /csv, /json: the tables' records as data, nothing else
  char csvSeparator = ',';
  bool withDeleted = false;  // /del: deleted records exported too
  // The SQL exports: /table:NAME (one table only), /drop, /append, /blanknull.
  std::optional<std::string> tableName;
  bool dropTable = false;
  bool appendRows = false;
  bool blankNull = false;
  bool insertRows = false;  // /insert: PostgreSQL's rows by INSERT statements rather than COPY
  std::optional<CodePage> codePage;  // /cp: the code page of every file's texts
  SelectionRequest selection;  // /fields:, /recs:, /first:, /last:, /recno, /where:
  bool check = false;      // /check: what is wrong in each table, instead of its records
  bool checkJson = false;  // /check with /json: the findings as JSON Lines
  bool shortNames = false;  // /short: a database container's tables keep their stored field names

  bool operator==(const RunOptions&) const = default;
};

}  // namespace vorn
