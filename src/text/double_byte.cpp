// Lead bytes as Microsoft's code page tables give them ("Code Page 932", "936", "949", "950" in the Windows
// code page reference): Shift-JIS leads 0x81-0x9F and 0xE0-0xFC (0xA1-0xDF are single-byte katakana); GBK,
// Unified Hangul and Big5 lead 0x81-0xFE.
#include "text/double_byte.h"

#include <optional>

namespace vorn {

bool IsLeadByte(const CodePage& codePage, std::uint8_t byte) {
  if (codePage.name == "CP932") return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return byte >= 0x81 && byte <= 0xFE;
}

std::size_t WholeCharacterPrefix(const CodePage& codePage, std::string_view stored) {
  std::size_t i = 0;
  while (i < stored.size()) {
    std::size_t length = IsLeadByte(codePage, static_cast<std::uint8_t>(stored[i])) ? 2 : 1;
    if (i + length > stored.size()) break;
    i += length;
  }
  return i;
}

std::string DoubleByteToUtf8(Characters& characters, const CodePage& codePage, std::string_view stored,
                             std::string_view replacement) {
  std::optional<std::string> whole = characters.Convert(codePage.name, "UTF-8", stored);
  if (whole) return *whole;
  std::string out;
  out.reserve(stored.size() * 2);
  std::size_t i = 0;
  while (i < stored.size()) {
    auto byte = static_cast<std::uint8_t>(stored[i]);
    if (byte < 0x80) {
      out += stored[i++];
      continue;
    }
    // A lead byte whose pair does not convert is replaced alone, and its trail byte is read afresh: it may
    // be ASCII or begin the next character.
    std::size_t length = IsLeadByte(codePage, byte) && i + 1 < stored.size() ? 2 : 1;
    std::optional<std::string> character = characters.Convert(codePage.name, "UTF-8", stored.substr(i, length));
    if (character && !character->empty()) {
      out += *character;
      i += length;
    } else {
      out += replacement;
      ++i;
    }
  }
  return out;
}

}  // namespace vorn
