// The full reference (--help) and the version (--version), for users of a Unix shell; /? and /h keep the
// classic usage screen.
#pragma once

#include "app/run.h"

namespace vorn {

// Both write to standard output through the console route, in lines ended by LF as Unix tools write them.
void ShowHelp(Run& run);
void ShowVersion(Run& run);

}  // namespace vorn
