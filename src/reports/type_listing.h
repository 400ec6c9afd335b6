// The /id listing (a heading per argument, a line per recognised file) and the line for a file that cannot
// be opened.
#pragma once

#include <string_view>

#include "reports/line_writer.h"

namespace vorn {

// `directory` is shown as given, separator included.
void WriteListingHeading(LineWriter& writer, std::string_view directory);
void WriteListingLine(LineWriter& writer, std::string_view foundName, std::string_view typeName,
                      std::string_view typeNote);
void WriteOpenError(LineWriter& writer, std::string_view currentPath);

}  // namespace vorn
