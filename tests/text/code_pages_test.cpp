// Code pages by their three names: the option, a .cpg file's line, and a table's language driver byte.
#include "text/code_pages.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(CodePages, OptionNames) {
  struct Case { const char* typed; const char* name; };
  const Case cases[] = {{"437", "CP437"}, {"cp850", "CP850"}, {"CP852", "CP852"}, {"1252", "CP1252"}, {"1258", "CP1258"},
                        {"utf8", "UTF-8"}, {"UTF-8", "UTF-8"}, {"866", "CP866"}, {"999", nullptr}, {"", nullptr},
                        {"cp", nullptr}, {"latin1", "ISO-8859-1"}, {"iso-8859-2", "ISO-8859-2"},
                        {"ISO8859-15", "ISO-8859-15"}, {"iso-8859-12", nullptr}, {"iso-8859-17", nullptr},
                        {"65001", "UTF-8"}, {"cp65001", "UTF-8"}};
  for (const Case& c : cases) {
    std::optional<CodePage> found = CodePageOfOption(c.typed);
    EXPECT_EQ(found ? found->name : "none", c.name ? c.name : "none") << c.typed;
  }
}

TEST(CodePages, CpgLines) {
  struct Case { const char* line; const char* name; };
  const Case cases[] = {{"UTF-8", "UTF-8"},          {"utf-8\r\n", "UTF-8"},      {"1252", "CP1252"},
                        {"ANSI 1252", "CP1252"},     {"CP1252\n", "CP1252"},      {"ISO-8859-1", "ISO-8859-1"},
                        {"iso8859-2", "ISO-8859-2"}, {"88591", "ISO-8859-1"},     {"OEM 850", "CP850"},
                        {"UTF8\nsecond line", "UTF-8"}, {"nonsense", nullptr},   {"", nullptr},
                        {"65001", "UTF-8"},          {"ANSI 28595", "ISO-8859-5"}, {"20866", "KOI8-R"},
                        {"CP99999", "CP99999"}};
  for (const Case& c : cases) {
    std::optional<CodePage> found = CodePageOfCpgLine(c.line);
    EXPECT_EQ(found ? found->name : "none", c.name ? c.name : "none") << c.line;
  }
}

TEST(CodePages, LanguageDrivers) {
  struct Case { std::uint8_t driver; const char* name; };
  const Case cases[] = {{0x01, "CP437"}, {0x02, "CP850"},  {0x03, "CP1252"}, {0x57, "CP1252"}, {0x64, "CP852"},
                        {0x65, "CP866"}, {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0x26, "CP866"},  {0x00, nullptr},
                        {0xFF, nullptr}, {0x68, nullptr}};
  for (const Case& c : cases) {
    std::optional<CodePage> found = CodePageOfLanguageDriver(c.driver);
    EXPECT_EQ(found ? found->name : "none", c.name ? c.name : "none") << int(c.driver);
  }
}

}  // namespace
}  // namespace vorn
