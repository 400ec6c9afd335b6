// Which code page a table's texts are read in, decided in one place for every report and export: the one
// the user asked for, else the one a .cpg file beside the table names (as GIS writers leave it) when the
// system can convert it, else the one the table's language driver byte names, else the DOS console's. The
// wider reading and the exports look one step further when nothing names one: texts that are valid UTF-8
// are read as UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/stored_text_bytes.h"
#include "platform/characters.h"
#include "platform/files.h"
#include "text/code_pages.h"

namespace vorn {

struct TableCodePage {
  CodePage codePage;
  // When a .cpg file named a code page this system cannot convert: the file, and the name it gave.
  std::string cpgPath;
  std::string cpgName;
  // Set when nothing named a code page and the texts' bytes chose it (UTF-8, or the DOS console's).
  std::optional<StoredTextBytes> chosenByTexts;
};

// `cpgPath`: the .cpg file beside the table, or empty for none.
TableCodePage ChooseTableCodePage(const std::optional<CodePage>& asked, std::uint8_t languageDriver,
                                  FileSystem& files, std::string_view cpgPath, Characters& characters);

// What the reports and the exports say of a .cpg file that named a code page not used (`shownPath` is its
// name as shown).
std::string CpgProblem(const TableCodePage& choice, std::string_view shownPath);

}  // namespace vorn
