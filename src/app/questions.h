// A file that passes no test, when the user has not asked to skip such files: a warning and two questions
// on the screen, whose answers decide whether and as what the file is reported.
#pragma once

#include <string_view>

#include "app/run.h"

namespace vorn {

// Asks about run.current and answers the kind the user named; NotRecognised to skip the file. `wideType`,
// when not empty, is what /x would read the file as ("DBF (dBASE III+ memo)"), said after the warning.
FileKind AskForFileType(Run& run, std::string_view wideType = {});

}  // namespace vorn
