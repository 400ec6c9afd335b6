// The one-screen summary of how to call VORN.
#pragma once

#include "app/run.h"

namespace vorn {

// Clears the screen and writes the usage lines through the console route.
void ShowUsage(Run& run);

}  // namespace vorn
