// The structure of one table: name, last update, record count, a row per field and the record width.
#pragma once

#include <string_view>

#include "formats/dbf_table.h"
#include "reports/line_writer.h"

namespace vorn {

// `recordsOnly`: the report is written to the null device, so that only the record dump reaches the output.
void ReportTableStructure(LineWriter& writer, const DbfTable& table, std::string_view foundName, bool recordsOnly);

}  // namespace vorn
