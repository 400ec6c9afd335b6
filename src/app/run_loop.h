// The run: options, then each file argument expanded, each file opened, identified and reported.
#pragma once

#include "app/run.h"

namespace vorn {

// Runs the whole program over run.arguments; answers the exit status.
int RunProgram(Run& run);

}  // namespace vorn
