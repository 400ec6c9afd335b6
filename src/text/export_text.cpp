// The table is built once per table exported: 128 calls of the converter, one per high byte.
#include "text/export_text.h"

#include <cstring>

#include "text/double_byte.h"
#include "text/utf8.h"

namespace vorn {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Appends one valid sequence, or "?" for a control on a terminal; ASCII is left to the exports' escaping.
void AppendSequence(std::string& out, std::string_view sequence, std::uint32_t codePoint, bool terminalSafe) {
  if (terminalSafe && codePoint >= 0x80 && IsControlCharacter(codePoint)) {
    out += '?';
  } else {
    out += sequence;
  }
}

// Valid UTF-8 kept, each byte of an invalid sequence as U+FFFD.
std::string CheckedUtf8(std::string_view text, bool terminalSafe) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::uint32_t codePoint = 0;
    std::size_t length = DecodeUtf8(text, codePoint);
    if (length == 0) {
      out += kReplacement;
      length = 1;
    } else {
      AppendSequence(out, text.substr(0, length), codePoint, terminalSafe);
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace

ExportText::ExportText(Characters& characters, const CodePage& codePage, bool terminalSafe)
    : characters_(characters),
      codePage_(codePage),
      terminalSafe_(terminalSafe),
      byteWise_(codePage.name != "UTF-8" && !IsDoubleByteCodePage(codePage)) {
  for (int b = 0; b < 256; ++b) {
    std::string utf8(1, static_cast<char>(b));
    if (b >= 0x80) {
      std::optional<std::string> converted = byteWise_ ? characters_.Convert(codePage_.name, "UTF-8", utf8)
                                                       : std::nullopt;
      std::uint32_t codePoint = 0;
      if (converted && converted->size() <= 4 && DecodeUtf8(*converted, codePoint) == converted->size()) {
        utf8.clear();
        AppendSequence(utf8, *converted, codePoint, terminalSafe_);
      } else {
        utf8 = kReplacement;
      }
    }
    std::memcpy(bytes_[static_cast<std::size_t>(b)].data(), utf8.data(), utf8.size());
    length_[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(utf8.size());
  }
}

std::string ExportText::Convert(std::string_view stored) const {
  if (codePage_.name == "UTF-8") return CheckedUtf8(stored, terminalSafe_);
  return CheckedUtf8(DoubleByteToUtf8(characters_, codePage_, stored, kReplacement), terminalSafe_);
}

std::size_t ExportText::WholeCharacters(std::string_view stored) const {
  if (byteWise_) return stored.size();
  if (codePage_.name == "UTF-8") return stored.size() - IncompleteUtf8Tail(stored);
  return WholeCharacterPrefix(codePage_, stored);
}

}  // namespace vorn
