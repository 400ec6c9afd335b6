// Console messages (usage, bad option, the unrecognised-file questions): straight to the screen in display
// mode, so they are seen even when standard output is redirected, or to standard output. Never paged.
#pragma once

#include <string_view>

namespace vorn {

enum class ConsoleMode { Display, StandardOutput };

struct Run;

void ConsoleWrite(Run& run, std::string_view text);

}  // namespace vorn
