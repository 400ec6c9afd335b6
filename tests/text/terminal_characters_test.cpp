// Stored bytes as a terminal shows them, in UTF-8, Latin-1 and ASCII terminals: the code page's characters,
// "?" for control characters (C1 included) and for what the terminal cannot show.
#include "text/terminal_characters.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace vorn {
namespace {

using testing::FakePlatform;

std::string Shown(const std::string& charset, std::string_view bytes, const char* codePage) {
  FakePlatform platform;
  platform.terminalCharset = charset;
  TerminalCharacters terminal(platform);
  return codePage == nullptr ? terminal.Name(bytes) : terminal.Text(bytes, CodePage{codePage});
}

TEST(TerminalCharacters, StoredBytesAsTheirCharacters) {
  struct Case { const char* charset; std::string bytes; const char* codePage; std::string shown; };
  const Case cases[] = {
      {"UTF-8", "M\x81ller", "CP437", "M\xC3\xBCller"},
      {"UTF-8", "M\x81ller", "CP850", "M\xC3\xBCller"},
      {"UTF-8", "caf\xE9", "CP1252", "caf\xC3\xA9"},
      {"UTF-8", "\x80", "CP1252", "\xE2\x82\xAC"},                  // the euro sign, not a C1 control
      {"UTF-8", "\x81", "CP1252", "?"},                              // no character in the code page
      {"UTF-8", "\x85", "ISO-8859-1", "?"},                          // C1 NEL
      {"UTF-8", std::string("a\x1b[31m\r\n\t\x08\x7f\x00z", 13), "CP437", "a?[31m??????z"},
      {"UTF-8", "\xB3", "CP437", "\xE2\x94\x82"},                    // a box-drawing line
      {"ISO-8859-1", "M\x81ller", "CP437", "M\xFCller"},
      {"ANSI_X3.4-1968", "M\x81ller", "CP437", "M?ller"},
      {"UTF-8", "caf\xC3\xA9", "UTF-8", "caf\xC3\xA9"},
      {"UTF-8", "\xC2\x9B" "1m", "UTF-8", "?1m"},                    // CSI as a C1 character
      {"UTF-8", "\xE9t\xE9", "UTF-8", "?t?"},                        // not UTF-8: each byte a "?"
      {"UTF-8", "\xED\xA0\x80", "UTF-8", "???"},                     // a surrogate is no character
      {"ANSI_X3.4-1968", "caf\xC3\xA9", "UTF-8", "caf?"},
      {"UTF-8", "\x93\xFA\x80" "A\x81 \x96\x7B", "CP932", "\xE6\x97\xA5?A? \xE6\x9C\xAC"},  // only what fails is "?"
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.charset, c.bytes, c.codePage), c.shown) << c.charset << " " << c.codePage;
}

TEST(TerminalCharacters, NamesKeepValidUtf8) {
  EXPECT_EQ(Shown("UTF-8", "caf\xC3\xA9.dbf", nullptr), "caf\xC3\xA9.dbf");
  EXPECT_EQ(Shown("UTF-8", "old\xE9name\r.dbf", nullptr), "old?name?.dbf");
  EXPECT_EQ(Shown("UTF-8", "\xFF\xFE", nullptr), "??");
}

TEST(TerminalCharacters, RoomCountsCharacters) {
  FakePlatform platform;
  TerminalCharacters terminal(platform);
  std::string out;
  EXPECT_EQ(terminal.AppendText(out, "\x81\x82\x83\x84", CodePage{"CP437"}, 3), 3u);
  EXPECT_EQ(out, "\xC3\xBC\xC3\xA9\xC3\xA2");
  EXPECT_EQ(PrefixOfCharacters(out, 2, true), 4u);
  EXPECT_EQ(PrefixOfCharacters(out, 9, true), 6u);
  EXPECT_EQ(PrefixOfCharacters(out, 2, false), 2u);
  EXPECT_EQ(CharacterCount(out, true), 3u);
}

}  // namespace
}  // namespace vorn
