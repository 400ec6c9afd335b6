// Decoding follows RFC 3629: the shortest form only, no surrogates, nothing above U+10FFFF.
#include "text/utf8.h"

namespace vorn {

std::size_t DecodeUtf8(std::string_view text, std::uint32_t& codePoint) {
  if (text.empty()) return 0;
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  std::uint8_t first = byte(0);
  std::size_t length = first < 0x80 ? 1 : first >= 0xC2 && first <= 0xDF ? 2 : first >= 0xE0 && first <= 0xEF ? 3
                                       : first >= 0xF0 && first <= 0xF4 ? 4 : 0;
  if (length == 0 || length > text.size()) return 0;
  codePoint = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
  bool outside = (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF;
  return overlong || outside ? 0 : length;
}

std::size_t IncompleteUtf8Tail(std::string_view text) {
  std::size_t continuations = 0;
  while (continuations < text.size() && continuations < 3 &&
         (static_cast<unsigned char>(text[text.size() - 1 - continuations]) & 0xC0) == 0x80)
    ++continuations;
  if (continuations == text.size()) return 0;
  auto lead = static_cast<unsigned char>(text[text.size() - 1 - continuations]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return length > continuations + 1 ? continuations + 1 : 0;
}

}  // namespace vorn
