// The one-screen summary of how to call VORN.
#pragma once

#include <string_view>

#include "app/run.h"

namespace vorn {

extern const std::string_view kUsageLines[23];

// Clears the screen and writes the usage lines through the console route.
void ShowUsage(Run& run);

}  // namespace vorn
