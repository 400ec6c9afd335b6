// The run: options, then each file argument expanded, each file opened, identified and reported.
#pragma once

#include "app/run.h"

namespace vorn {

// Runs the whole program over run.arguments; answers the exit status.
int RunProgram(Run& run);

// The program as main runs it: what escapes the run (memory that runs out, above all) ends it with the
// terminal put back, what was written flushed, a line on standard error and status 1, instead of an abort.
int RunProgramGuarded(Platform platform, std::vector<std::string> arguments);

}  // namespace vorn
