// A .cpg file holds one line, the code page's name or number; only its first 80 bytes are read.
#include "formats/table_code_page.h"

#include <array>

#include "bytes/file_reader.h"

namespace vorn {

TableCodePage ChooseTableCodePage(const std::optional<CodePage>& asked, std::uint8_t languageDriver,
                                  FileSystem& files, std::string_view cpgPath, Characters& characters) {
  if (asked) return {*asked, {}, {}, {}};
  CodePage byDriver = CodePageOfLanguageDriver(languageDriver).value_or(DosCodePage());
  if (cpgPath.empty()) return {byDriver, {}, {}, {}};
  FileReader file;
  if (!OpenReader(file, files, cpgPath)) return {byDriver, {}, {}, {}};
  std::array<std::uint8_t, 80> line{};
  std::size_t length = ReadBytes(file, line);
  std::optional<CodePage> named =
      CodePageOfCpgLine(std::string_view(reinterpret_cast<const char*>(line.data()), length));
  if (named && characters.Convert(named->name, "UTF-8", "A")) return {*named, {}, {}, {}};
  if (named) return {byDriver, std::string(cpgPath), named->name, {}};
  return {byDriver, {}, {}, {}};
}

std::string CpgProblem(const TableCodePage& choice, std::string_view shownPath) {
  return std::string(shownPath) + " names the code page " + choice.cpgName +
         ", which this system cannot convert; the texts are read as " + choice.codePage.name;
}

}  // namespace vorn
