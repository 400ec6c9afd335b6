// Character sets of the POSIX platform: the locale's (LC_CTYPE from the environment) and iconv.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/characters.h"

namespace vorn {

class PosixCharacters : public Characters {
 public:
  PosixCharacters();
  ~PosixCharacters() override;
  PosixCharacters(const PosixCharacters&) = delete;
  PosixCharacters& operator=(const PosixCharacters&) = delete;

  std::string TerminalCharset() override;
  std::optional<std::string> Convert(std::string_view from, std::string_view to, std::string_view bytes) override;
  int ColumnsOf(std::uint32_t codePoint) override;

 private:
  void* utf8Locale_ = nullptr;  // a locale_t of C.UTF-8, for wcwidth whatever the user's locale is
  bool utf8LocaleTried_ = false;
  std::string terminalCharset_;
  std::map<std::pair<std::string, std::string>, void*> converters_;  // iconv_t by (from, to), opened once
};

}  // namespace vorn
