// Both separators count, so arguments typed in DOS style work unchanged on this host.
#include "app/expand.h"

#include "text/name_pattern.h"

namespace vorn {

std::string WithDefaultExtension(std::string_view argument) {
  std::string result(argument);
  if (argument.substr(NamePartStart(argument)).find('.') == std::string_view::npos) result += ".DBF";
  return result;
}

std::string DirectoryPart(std::string_view argument) {
  return std::string(argument.substr(0, NamePartStart(argument)));
}

}  // namespace vorn
