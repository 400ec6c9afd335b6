// Character sets of the Windows platform: the console shows every character (text reaches it as UTF-16), and
// conversions go through the system's code pages, named as VORN names them ("CP437", "UTF-8", ...).
#pragma once

#include "platform/characters.h"

namespace vorn {

class Win32Characters : public Characters {
 public:
  std::string TerminalCharset() override { return "UTF-8"; }
  std::optional<std::string> Convert(std::string_view from, std::string_view to, std::string_view bytes) override;
};

// The Windows code page number of a character set name; 0 when it has none.
unsigned CodePageNumber(std::string_view name);

}  // namespace vorn
