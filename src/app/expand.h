// How one file argument names its files: the default extension and the directory part.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// Appends ".DBF" when the name part (after the last "/" or "\") holds no dot.
std::string WithDefaultExtension(std::string_view argument);

// Everything up to and including the last "/" or "\"; empty when there is none.
std::string DirectoryPart(std::string_view argument);

}  // namespace vorn
