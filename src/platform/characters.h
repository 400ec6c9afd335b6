// Character sets as the system knows them: which one the terminal shows, and conversion between two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class Characters {
 public:
  virtual ~Characters() = default;

  // The character set of the user's locale, which the terminal shows ("UTF-8", "ANSI_X3.4-1968", ...).
  virtual std::string TerminalCharset() = 0;

  // `bytes` in character set `from` as character set `to`; nothing when either set is unknown or some of the
  // bytes cannot be converted.
  virtual std::optional<std::string> Convert(std::string_view from, std::string_view to, std::string_view bytes) = 0;

  // The columns a terminal gives the character `codePoint`: 2 for a wide East Asian one, 0 for a combining
  // mark, else 1 (also where the system cannot say).
  virtual int ColumnsOf(std::uint32_t codePoint) {
    (void)codePoint;
    return 1;
  }
};

}  // namespace vorn
