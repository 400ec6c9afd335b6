// A table's texts as UTF-8, for the exports: single-byte code pages by a table of 256 entries built once with
// the platform's converter, UTF-8 checked, double-byte code pages through the converter text by text. A byte
// that its code page does not define, and an invalid UTF-8 sequence, become U+FFFD. With `terminalSafe` (the
// export goes to a terminal) control characters become "?", as everywhere on a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/characters.h"
#include "text/code_pages.h"

namespace vorn {

class ExportText {
 public:
  ExportText(Characters& characters, const CodePage& codePage, bool terminalSafe);

  bool terminalSafe() const { return terminalSafe_; }
  // True when each stored byte converts alone: then Utf8Of() gives its UTF-8, at most 4 bytes.
  bool byteWise() const { return byteWise_; }
  std::string_view Utf8Of(std::uint8_t stored) const {
    return {bytes_[stored].data(), length_[stored]};
  }
  // The UTF-8 of a whole text, for the code pages that do not convert byte by byte. ASCII stays as it is,
  // controls too (the exports escape them).
  std::string Convert(std::string_view stored) const;
  // How many bytes at the start of `stored` make whole characters; a text converted piece by piece holds
  // the rest back for the next piece.
  std::size_t WholeCharacters(std::string_view stored) const;

 private:
  Characters& characters_;
  CodePage codePage_;
  bool terminalSafe_;
  bool byteWise_;
  std::array<std::array<char, 4>, 256> bytes_{};
  std::array<std::uint8_t, 256> length_{};
};

}  // namespace vorn
