// A table that names no code page (language driver 0, no .cpg, no /cp:): its texts choose. Valid UTF-8 is
// read as UTF-8 by the exports, the check and the wider report; anything else, and plain reports, stay in
// code page 437, and a redirected dump keeps the stored bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::RunFake;

std::vector<std::uint8_t> Table(std::vector<std::string> names, std::uint8_t driver = 0) {
  DbfBuilder builder = DbfBuilder().LanguageDriver(driver).Field("NAME", 'C', 8).Field("CITY", 'C', 4);
  for (const std::string& name : names) builder.Record({name, "x"});
  return builder.Build();
}

std::string Output(const std::vector<std::uint8_t>& table, std::vector<std::string> arguments, bool console = false,
                const std::string& cpg = "") {
  FakePlatform platform;
  platform.AddFile("T.DBF", table);
  if (!cpg.empty()) platform.AddFile("T.CPG", std::vector<std::uint8_t>(cpg.begin(), cpg.end()));
  platform.characterDevice = console;
  return RunFake(platform, arguments).output;
}

TEST(UnnamedCodePage, ValidUtf8IsReadAsUtf8AndAnythingElseAs437) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::uint8_t driver;
    std::string cpg;
    std::string csv;  // the export's rows after its header
  };
  const Case cases[] = {
      {"UTF-8", {"Zo\xC3\xAB", "M\xC3\xBCller"}, 0, "", "Zo\xC3\xAB,x\r\nM\xC3\xBCller,x\r\n"},
      // Box drawing in 437: C9 CD BB are no UTF-8 sequence.
      {"box drawing", {"\xC9\xCD\xBB", "Zo\xC3\xAB"}, 0, "", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97,x\r\nZo\xE2\x94\x9C\xC2\xBD,x\r\n"},
      // A sequence cut by the field's end is not UTF-8, though the bytes after it would complete it.
      {"cut at a field's end", {"1234567\xC3"}, 0, "", "1234567\xE2\x94\x9C,x\r\n"},
      {"ASCII", {"Jones"}, 0, "", "Jones,x\r\n"},
      // A code page named by the header or a .cpg file is kept.
      {"named by the header", {"Zo\xC3\xAB"}, 0x03, "", "Zo\xC3\x83\xC2\xAB,x\r\n"},
      {"named by a .cpg", {"Zo\xC3\xAB"}, 0, "1252", "Zo\xC3\x83\xC2\xAB,x\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> table = Table(c.names, c.driver);
    EXPECT_EQ(Output(table, {"/csv", "t"}, false, c.cpg), "NAME,CITY\r\n" + c.csv) << c.what;
  }
}

// The memos' texts count as the fields' do: a table whose fields are ASCII and whose memos are UTF-8.
TEST(UnnamedCodePage, MemoTextsChooseToo) {
  std::vector<std::uint8_t> table =
      DbfBuilder().Version(0x83).Field("NAME", 'C', 6).Field("NOTES", 'M', 10).Record({"Jones", "1"}).Build();
  struct Case { std::string memo; std::string shown; };
  const Case cases[] = {{"caf\xC3\xA9 au lait", "caf\xC3\xA9 au lait"}, {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"}};
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.AddFile("T.DBF", table);
    platform.AddFile("T.DBT", fixtures::BuildDbtMemos({c.memo}));
    EXPECT_EQ(RunFake(platform, {"/csv", "t"}).output, "NAME,NOTES\r\nJones," + c.shown + "\r\n");
  }
}

TEST(UnnamedCodePage, TheWiderReportSaysWhichAndThePlainOneIsAsBefore) {
  std::vector<std::uint8_t> utf8 = Table({"Zo\xC3\xAB"});
  std::vector<std::uint8_t> dos = Table({"\xC9\xCD\xBB"});
  const std::string kUtf8Note =
      "Note: nothing names the table's code page, and its texts are valid UTF-8: they are read as UTF-8.\r\n";
  const std::string kDosNote =
      "Note: nothing names the table's code page, and its texts are not UTF-8: they are read as code page 437.\r\n";
  EXPECT_NE(Output(utf8, {"/x", "t"}).find(kUtf8Note), std::string::npos);
  EXPECT_NE(Output(dos, {"/x", "t"}).find(kDosNote), std::string::npos);
  EXPECT_EQ(Output(Table({"Jones"}), {"/x", "t"}).find("Note:"), std::string::npos);
  EXPECT_EQ(Output(utf8, {"t"}).find("Note:"), std::string::npos);
  // On the console the wider dump shows the UTF-8 text; the plain one shows it as 437 did.
  EXPECT_NE(Output(utf8, {"/x", "/do", "t"}, true).find("Zo\xC3\xAB"), std::string::npos);
  EXPECT_NE(Output(utf8, {"/do", "t"}, true).find("Zo\xE2\x94\x9C\xC2\xBD"), std::string::npos) << Output(utf8, {"/do", "t"}, true);
  // Redirected, a dump holds the stored bytes either way.
  EXPECT_EQ(Output(utf8, {"/x", "/do", "t"}), Output(utf8, {"/do", "t"}));
}

}  // namespace
}  // namespace vorn
