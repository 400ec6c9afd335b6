// The /id listing (a heading per argument, a line per recognised file) and the line for a file that cannot
// be opened.
#pragma once

#include "app/run.h"

namespace vorn {

void WriteListingHeading(Run& run);
void WriteListingLine(Run& run);
void WriteOpenError(Run& run);

}  // namespace vorn
