// The code page a table's texts are stored in, as named on the command line, in a .cpg file beside the
// table, or by the language driver byte of its header. A code page is kept by its iconv name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct CodePage {
  std::string name;  // as iconv knows it: "CP437", "CP1252", "UTF-8", "ISO-8859-1"
  bool operator==(const CodePage&) const = default;
};

// The East Asian code pages of two bytes a character, which no table of 256 entries can convert.
bool IsDoubleByteCodePage(const CodePage& codePage);

// The code page of the DOS console these files come from, used when nothing else names one.
CodePage DosCodePage();

// A name typed after /cp: ("437", "cp850", "1252", "utf8", "UTF-8", "65001", "latin1", "iso-8859-2", any
// case); nothing for any other.
std::optional<CodePage> CodePageOfOption(std::string_view typed);

// The first line of a .cpg file ("UTF-8", "1252", "ANSI 1252", "CP1252", "ISO-8859-1", "OEM 850", "65001").
// A Windows number names the set iconv knows it by; whether the system can convert it is not asked here.
std::optional<CodePage> CodePageOfCpgLine(std::string_view line);

// The language driver byte at offset 29 of a table header; nothing for 0 and for bytes no table names.
std::optional<CodePage> CodePageOfLanguageDriver(std::uint8_t driver);

}  // namespace vorn
