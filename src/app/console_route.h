// Console messages (usage, bad option, the unrecognised-file questions): straight to the screen in display
// mode, so they are seen even when standard output is redirected, or to standard output. Never paged.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

enum class ConsoleMode { Display, StandardOutput };

struct Run;

void ConsoleWrite(Run& run, std::string_view text);

// A file name or typed word as the route shows it: on a terminal in its characters, else as it is.
std::string ConsoleName(Run& run, std::string_view name);

}  // namespace vorn
