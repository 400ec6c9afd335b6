// Terminal-safe text: a table of the bytes to replace, checked once per byte.
#include "text/terminal_text.h"

namespace vorn {

void MakeSafeForTerminal(char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    bool control = (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
    if (control) bytes[i] = '?';
  }
}

}  // namespace vorn
