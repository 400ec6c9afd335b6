// A file that passes no test, when the user has not asked to skip such files: a warning and two questions
// on the screen, whose answers decide whether and as what the file is reported.
#pragma once

#include "app/run.h"

namespace vorn {

// Asks about run.current and answers the type letter the user named, or a blank to skip the file.
char AskForFileType(Run& run);

}  // namespace vorn
