// The structure of one table: name, last update, record count, a row per field and the record width; then
// the record dump when one is asked for.
#pragma once

#include "app/run.h"

namespace vorn {

// Reports the table open in run.current.file.
void ReportTableStructure(Run& run);

// The width a field's data takes: a character field stores widths over 255 as width + 256 x decimals.
std::uint32_t DataWidth(char type, std::uint8_t width, std::uint8_t decimals);

}  // namespace vorn
