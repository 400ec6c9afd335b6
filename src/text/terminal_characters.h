// How texts from files, file names and typed words look on a terminal: each stored byte as the character its
// code page gives it, in the terminal's character set. Control characters (C0, DEL, and C1, which 8-bit
// terminals obey) and characters the terminal cannot show become "?", so nothing from a file can move the
// cursor or change the terminal, and every stored byte stays one character.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/characters.h"
#include "text/code_pages.h"

namespace vorn {

constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
// The most bytes one shown character takes.
constexpr std::size_t kMaxCharacterBytes = 4;

class TerminalCharacters {
 public:
  // Asks for the terminal's character set only when first needed.
  explicit TerminalCharacters(Characters& characters) : characters_(characters) {}

  // True when the terminal takes UTF-8, so that a character may be several bytes.
  bool CountsUtf8();

  // Appends the shown form of `bytes` stored in `codePage`, at most `room` columns of it (a wide East Asian
  // character takes two, on a UTF-8 terminal); answers how many columns it appended.
  std::size_t AppendText(std::string& out, std::string_view bytes, const CodePage& codePage,
                         std::size_t room = kNoLimit);
  // The same for a file name or a typed word: valid UTF-8 is kept, each byte of an invalid sequence is "?".
  std::size_t AppendName(std::string& out, std::string_view name, std::size_t room = kNoLimit);

  // The same written at `out`, which has room for kMaxCharacterBytes a column: lowers `room` by the
  // columns written and answers the end. For record lines on the console, one table lookup a byte.
  char* WriteText(char* out, std::string_view bytes, const CodePage& codePage, std::size_t& room);

  std::string Text(std::string_view bytes, const CodePage& codePage);
  std::string Name(std::string_view name);

  // Of a text already in the terminal's characters: the columns it takes, and the length in bytes of its
  // start that fits `columns` (with the columns that start takes in `used`, when given).
  std::size_t Columns(std::string_view shown);
  std::size_t PrefixOfColumns(std::string_view shown, std::size_t columns, std::size_t* used = nullptr);

 private:
  // The shown bytes of each stored byte of a code page of one byte a character.
  struct Glyphs {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
  };
  const Glyphs* GlyphsOf(const CodePage& codePage);
  bool AppendCharacter(std::string& out, std::string_view utf8);
  std::size_t ColumnsOfCharacter(std::uint32_t codePoint);
  void LearnCharset();

  Characters& characters_;
  std::string charset_;
  bool utf8_ = false;
  bool charsetKnown_ = false;
  std::map<std::string, std::unique_ptr<Glyphs>> glyphs_;  // by code page, built on first use
  std::string lastCodePage_;                               // WriteText's last code page and its table
  const Glyphs* lastGlyphs_ = nullptr;
};

// The length in bytes of the first `characters` characters of `text`, counting UTF-8 sequences as one when
// `utf8` is set and bytes otherwise.
std::size_t PrefixOfCharacters(std::string_view text, std::size_t characters, bool utf8);
// The number of characters of `text`, by the same rule.
std::size_t CharacterCount(std::string_view text, bool utf8);

}  // namespace vorn
