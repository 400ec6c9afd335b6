// Paths on a POSIX file system for names typed in DOS style: "/" and "\" both separate, and each component
// is matched case-blind when no entry of the exact name exists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Maps each component of `path` onto the directory entry of that name. A component that matches nothing is
// kept as typed.
std::string ResolvePathCaseBlind(std::string_view path);

// The names in `directory` ("" for the current one), without "." and "..", in byte order.
std::vector<std::string> SortedEntries(const std::string& directory);

}  // namespace vorn
