// The Win32 API speaks UTF-16; the rest of VORN speaks UTF-8 (names, console text). The conversions between
// the two, and paths in the form the wide file API takes whatever their length.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// `path` for CreateFileW and FindFirstFileW: as it is when short, else absolute with the "\\?\" prefix, which
// lifts the 260-character limit (and with it the system's own tidying of "/", "." and "..": done here).
std::wstring SystemPath(std::string_view path);

// The program's arguments as typed, in UTF-8, without the program name and without any wildcard expansion.
std::vector<std::string> CommandLineArguments();

}  // namespace vorn
