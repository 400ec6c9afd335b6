// Single-byte code pages are converted by a table of 256 entries built with the platform's converter on first
// use, so a record line costs one lookup a byte. UTF-8 (names, and tables stored in it) and the double-byte
// code pages go through the converter text by text.
#include "text/terminal_characters.h"

#include <algorithm>
#include <cstring>

#include "text/double_byte.h"
#include "text/text.h"
#include "text/utf8.h"

namespace vorn {
namespace {

constexpr char kUnshown = '?';


bool IsUtf8Name(std::string_view charset) {
  std::string name = ToUpper(charset);
  return name == "UTF-8" || name == "UTF8";
}

}  // namespace

void TerminalCharacters::LearnCharset() {
  if (charsetKnown_) return;
  charset_ = characters_.TerminalCharset();
  utf8_ = IsUtf8Name(charset_);
  charsetKnown_ = true;
}

bool TerminalCharacters::CountsUtf8() {
  LearnCharset();
  return utf8_;
}

// One character given as UTF-8, as the terminal shows it; false when it is shown as "?".
bool TerminalCharacters::AppendCharacter(std::string& out, std::string_view utf8) {
  LearnCharset();
  std::uint32_t codePoint = 0;
  if (DecodeUtf8(utf8, codePoint) != utf8.size() || IsControlCharacter(codePoint)) {
    out += kUnshown;
    return false;
  }
  if (utf8_ || codePoint < 0x80) {
    out += utf8;
    return true;
  }
  std::optional<std::string> shown = characters_.Convert("UTF-8", charset_, utf8);
  if (!shown || shown->empty()) {
    out += kUnshown;
    return false;
  }
  out += *shown;
  return true;
}

const TerminalCharacters::Glyphs* TerminalCharacters::GlyphsOf(const CodePage& codePage) {
  if (codePage.name == "UTF-8" || IsDoubleByteCodePage(codePage)) return nullptr;
  std::unique_ptr<Glyphs>& glyphs = glyphs_[codePage.name];
  if (glyphs) return glyphs.get();
  glyphs = std::make_unique<Glyphs>();
  for (int b = 0; b < 256; ++b) {
    char stored = static_cast<char>(b);
    std::optional<std::string> utf8 = characters_.Convert(codePage.name, "UTF-8", std::string_view(&stored, 1));
    std::string shown;
    if (!utf8) utf8 = b < 0x80 ? std::string(1, stored) : std::string("?");  // an unknown code page: ASCII only
    AppendCharacter(shown, *utf8);
    if (shown.size() > kMaxCharacterBytes) shown = std::string(1, kUnshown);
    std::memcpy(glyphs->bytes[static_cast<std::size_t>(b)].data(), shown.data(), shown.size());
    glyphs->length[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(shown.size());
  }
  return glyphs.get();
}

std::size_t TerminalCharacters::ColumnsOfCharacter(std::uint32_t codePoint) {
  LearnCharset();
  if (!utf8_ || codePoint < 0x80 || IsControlCharacter(codePoint)) return 1;
  return static_cast<std::size_t>(characters_.ColumnsOf(codePoint));
}

std::size_t TerminalCharacters::AppendName(std::string& out, std::string_view name, std::size_t room) {
  std::size_t count = 0;
  while (!name.empty()) {
    std::uint32_t codePoint = 0;
    std::size_t length = DecodeUtf8(name, codePoint);
    std::size_t columns = length == 0 ? 1 : ColumnsOfCharacter(codePoint);
    // A wide character that would pass the line's end is left out whole.
    if (count + columns > room) break;
    if (length == 0) {
      out += kUnshown;
      length = 1;
    } else if (!AppendCharacter(out, name.substr(0, length))) {
      columns = 1;  // shown as "?"
    }
    name.remove_prefix(length);
    count += columns;
  }
  return count;
}

std::size_t TerminalCharacters::Columns(std::string_view shown) {
  std::size_t used = 0;
  PrefixOfColumns(shown, kNoLimit, &used);
  return used;
}

std::size_t TerminalCharacters::PrefixOfColumns(std::string_view shown, std::size_t columns, std::size_t* usedOut) {
  LearnCharset();
  std::size_t at = 0;
  std::size_t used = 0;
  if (!utf8_) {
    at = used = std::min(columns, shown.size());
    if (usedOut != nullptr) *usedOut = used;
    return at;
  }
  while (at < shown.size()) {
    std::uint32_t codePoint = 0;
    std::size_t length = DecodeUtf8(shown.substr(at), codePoint);
    std::size_t width = length == 0 ? 1 : ColumnsOfCharacter(codePoint);
    if (used + width > columns) break;
    used += width;
    at += length == 0 ? 1 : length;
  }
  if (usedOut != nullptr) *usedOut = used;
  return at;
}

std::size_t TerminalCharacters::AppendText(std::string& out, std::string_view bytes, const CodePage& codePage,
                                           std::size_t room) {
  if (const Glyphs* glyphs = GlyphsOf(codePage)) {
    std::size_t count = std::min(room, bytes.size());
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t b = static_cast<std::uint8_t>(bytes[i]);
      out.append(glyphs->bytes[b].data(), glyphs->length[b]);
    }
    return count;
  }
  if (codePage.name == "UTF-8") return AppendName(out, bytes, room);
  // A double-byte code page: each byte that does not convert is shown as "?".
  return AppendName(out, DoubleByteToUtf8(characters_, codePage, bytes, std::string_view(&kUnshown, 1)), room);
}

char* TerminalCharacters::WriteText(char* out, std::string_view bytes, const CodePage& codePage, std::size_t& room) {
  if (codePage.name != lastCodePage_ || lastGlyphs_ == nullptr) {
    lastGlyphs_ = GlyphsOf(codePage);
    lastCodePage_ = codePage.name;
  }
  if (lastGlyphs_ != nullptr) {
    std::size_t count = std::min(room, bytes.size());
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t b = static_cast<std::uint8_t>(bytes[i]);
      std::memcpy(out, lastGlyphs_->bytes[b].data(), kMaxCharacterBytes);
      out += lastGlyphs_->length[b];
    }
    room -= count;
    return out;
  }
  std::string shown;
  std::size_t count = AppendText(shown, bytes, codePage, room);
  // A character of more than kMaxCharacterBytes cannot come from UTF-8 or a double-byte code page.
  std::memcpy(out, shown.data(), std::min(shown.size(), count * kMaxCharacterBytes));
  room -= count;
  return out + std::min(shown.size(), count * kMaxCharacterBytes);
}

std::string TerminalCharacters::Text(std::string_view bytes, const CodePage& codePage) {
  std::string out;
  AppendText(out, bytes, codePage);
  return out;
}

std::string TerminalCharacters::Name(std::string_view name) {
  std::string out;
  AppendName(out, name);
  return out;
}

std::size_t PrefixOfCharacters(std::string_view text, std::size_t characters, bool utf8) {
  if (!utf8) return std::min(characters, text.size());
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if ((static_cast<std::uint8_t>(text[i]) & 0xC0) == 0x80) continue;
    if (seen == characters) break;
    ++seen;
  }
  return i;
}

std::size_t CharacterCount(std::string_view text, bool utf8) {
  if (!utf8) return text.size();
  std::size_t count = 0;
  for (char c : text) count += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace vorn
