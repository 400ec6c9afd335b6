// A file that passes no test, when the user has not asked to skip such files: a warning and two questions
// on the screen, whose answers decide whether and as what the file is reported.
#pragma once

#include "app/run.h"

namespace vorn {

// Asks about run.current and answers the kind the user named; NotRecognised to skip the file.
FileKind AskForFileType(Run& run);

}  // namespace vorn
