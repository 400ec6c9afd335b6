// Tables and indexes made by the writers Debian packages (tools/writer_fixtures says how): under /x every
// one is recognised and none of the files beside them is, and every record of every table that dbfread can
// read dumps as dbfread reads it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "fixtures/file_builders.h"
#include "support/run_binary.h"
#include "text/code_pages.h"

namespace vorn {
namespace {

using testing::BinaryRun;
using testing::RunBinary;
using testing::TempDirectory;

const std::string kWriters = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/writers";

std::string Output(std::vector<std::string> arguments) {
  BinaryRun run;
  run.arguments = std::move(arguments);
  run.directory = kWriters;
  return RunBinary(run).output;
}

// The listing's lines after its heading.
std::string ListedFiles(const std::string& listing) {
  std::size_t rule = listing.find("------------------------------------\r\n");
  return rule == std::string::npos ? listing : listing.substr(rule + 38);
}

TEST(WriterFiles, EveryTableAndIndexIsRecognisedAndNothingElse) {
  EXPECT_EQ(ListedFiles(Output({"/x", "/id", "*.*"})),
            "lo_table.dbf     DBF (dBASE III)\r\n"
            "npm_db3.dbf      DBF (dBASE III)\r\n"
            "npm_vfp.dbf      DBF (Visual FoxPro)\r\n"
            "ogr_pts.dbf      DBF (dBASE III)\r\n"
            "ogr_table.dbf    DBF (dBASE III)\r\n"
            "pl_db3.dbf       DBF (dBASE III)\r\n"
            "pl_db3memo.dbf   DBF (dBASE III+ memo)\r\n"
            "pl_db4memo.dbf   DBF (dBASE IV memo)\r\n"
            "pl_fox.dbf       DBF (FoxPro memo)\r\n"
            "pl_longname.dbf  DBF (dBASE III)\r\n"
            "py_clp.dbf       DBF (dBASE III)\r\n"
            "py_db3.dbf       DBF (dBASE III)\r\n"
            "py_db3memo.dbf   DBF (dBASE III+ memo)\r\n"
            "py_fp.dbf        DBF (FoxPro memo)\r\n"
            "py_fpnomemo.dbf  DBF (unknown version 0x00)\r\n"
            "py_vfp.dbf       DBF (Visual FoxPro)\r\n"
            "shp_pts.dbf      DBF (dBASE III)\r\n"
            "shp_table.dbf    DBF (dBASE III)\r\n"
            "tdbf_ts.dbf      DBF (dBASE 7)\r\n"
            "xb_db3.dbf       DBF (dBASE III+ memo)\r\n"
            "xb_db3.ndx       NDX (dBase III index)\r\n"
            "xb_db3q.ndx      NDX (dBase III index)\r\n"
            "xb_db4.dbf       DBF (dBASE IV memo)\r\n"
            "xb_db4.ndx       NDX (dBase III index)\r\n"
            "xb_db4q.ndx      NDX (dBase III index)\r\n"
            "xb_long.dbf      DBF (dBASE III)\r\n"
            "xb_long.ndx      NDX (dBase III index)\r\n"
            "xlsx_table.dbf   DBF (Visual FoxPro)\r\n");
  // Without /x, the tables that pass the plain test alone.
  EXPECT_EQ(ListedFiles(Output({"/id", "*.*"})),
            "lo_table.dbf     DBF file\r\n"
            "npm_db3.dbf      DBF file\r\n"
            "npm_vfp.dbf      DBF file\r\n"
            "ogr_pts.dbf      DBF file\r\n"
            "ogr_table.dbf    DBF file\r\n"
            "shp_pts.dbf      DBF file\r\n"
            "shp_table.dbf    DBF file\r\n");
}

TEST(WriterFiles, TheWritersHeadersAgreeWithTheirFiles) {
  // xbase64 stores every field width as 0 on 64-bit machines, python3-dbf leaves a Visual FoxPro table's
  // memo flag unset, and LibreOffice writes UTF-8 without naming it: their tables are the ones with a note.
  for (const char* table : {"npm_db3", "npm_vfp", "ogr_pts", "ogr_table", "pl_db3", "pl_db3memo",
                            "pl_db4memo", "pl_fox", "pl_longname", "py_clp", "py_db3", "py_db3memo", "py_fp",
                            "shp_pts", "shp_table", "xlsx_table"}) {
    std::string report = Output({"/x", table});
    EXPECT_EQ(report.find("Note:"), std::string::npos) << report;
  }
  EXPECT_NE(Output({"/x", "xb_db3"}).find("\r\nNote: the record length is 46, the fields take 1 with the deletion flag."),
            std::string::npos);
  EXPECT_NE(Output({"/x", "lo_table"}).find("\r\nNote: nothing names the table's code page, and its texts are valid "
                                            "UTF-8: they are read as UTF-8."),
            std::string::npos);
  std::string vfp = Output({"/x", "py_vfp"});
  EXPECT_NE(vfp.find("\r\nNote: py_vfp.fpt is beside the table, and its header says it has no memo field."),
            std::string::npos) << vfp;
}

// dbfread reads a dBASE 7 timestamp as two longs and gets it wrong, so TDbf's table is checked against the
// values its generator (tools/writer_fixtures/make_tdbf.pas) gave TDbf.
TEST(WriterFiles, TDbfTimestampsReadAsWritten) {
  EXPECT_EQ(Output({"/x", "/do", "/dlm|", "tdbf_ts"}),
            "\r\n\r\n\r\n\r\nDBF records for: tdbf_ts.dbf\r\n"
            "'first'|20000816172141|\r\n'leap'|20240229235959|\r\n'old'|18991230000001|\r\n'none'||\r\n\r\n\r\n");
  EXPECT_EQ(Output({"/json", "tdbf_ts"}),
            "{\"NAME\":\"first\",\"SEEN\":\"2000-08-16T17:21:41\"}\n{\"NAME\":\"leap\",\"SEEN\":\"2024-02-29T23:59:59\"}\n"
            "{\"NAME\":\"old\",\"SEEN\":\"1899-12-30T00:00:01\"}\n{\"NAME\":\"none\",\"SEEN\":null}\n");
  EXPECT_EQ(Output({"/x", "tdbf_ts"}).find("Note:"), std::string::npos);
}

TEST(WriterFiles, EveryRecordAgreesWithDbfread) {
  // dbfread refuses xbase64's tables (a logical field of width 0) and reads no record of SheetJS's, whose
  // deletion flags are NUL bytes.
  const char* python = std::getenv("VORN_PYTHON") != nullptr ? std::getenv("VORN_PYTHON") : "/usr/bin/python3";
  TempDirectory dumps;
  for (const char* table : {"lo_table", "npm_db3", "npm_vfp", "ogr_pts", "ogr_table", "pl_db3", "pl_db3memo",
                            "pl_db4memo", "pl_fox", "pl_longname", "py_clp", "py_db3", "py_db3memo", "py_fp", "py_vfp",
                            "shp_pts", "shp_table"}) {
    BinaryRun run;
    run.arguments = {"/x", "/do", "/dlm|", table};
    run.directory = kWriters;
    run.outputPath = dumps.path + "/" + table + ".txt";
    ASSERT_EQ(RunBinary(run).exitStatus, 0);
    std::string command = std::string(python) + " " + VORN_SOURCE_DIR + "/tests/e2e/check_with_dbfread.py " +
                          kWriters + "/" + table + ".dbf " + run.outputPath;
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    // 77: dbfread is not installed (or no such python): nothing to compare with.
    if (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 127) GTEST_SKIP() << "python3-dbfread is not installed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << table;
  }
}

// Every language driver byte of dbfread's table (dbfread/codepages.py) names the code page it names there,
// and the table here has no byte that dbfread lacks, but for the rows below.
TEST(WriterFiles, LanguageDriversAgreeWithDbfread) {
  const char* python = std::getenv("VORN_PYTHON") != nullptr ? std::getenv("VORN_PYTHON") : "/usr/bin/python3";
  std::string command = std::string(python) +
                        " -c 'from dbfread.codepages import codepages as c\n"
                        "for k in sorted(c): print(k, c[k][0])' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe != nullptr);
  std::string listing;
  char block[256];
  while (std::fgets(block, sizeof block, pipe.get()) != nullptr) listing += block;
  if (listing.empty()) GTEST_SKIP() << "python3-dbfread is not installed";
  // Python's codec names as iconv spells them.
  const std::map<std::string, std::string> kIconvNames = {
      {"mac_roman", "MACINTOSH"}, {"mac_cyrillic", "MAC-CYRILLIC"}, {"mac_latin2", "MAC-CENTRALEUROPE"}};
  std::map<int, std::string> theirs;
  std::istringstream lines(listing);
  int id;
  std::string codec;
  while (lines >> id >> codec) theirs[id] = codec;
  ASSERT_GT(theirs.size(), 50u);
  for (const auto& [driver, name] : theirs) {
    std::optional<CodePage> ours = CodePageOfLanguageDriver(static_cast<std::uint8_t>(driver));
    // Byte 0 means no driver was set: the DOS default, not ASCII. Greek Macintosh has no iconv name here.
    if (driver == 0 || name == "mac_greek") {
      EXPECT_FALSE(ours) << driver;
      continue;
    }
    std::string expected = kIconvNames.count(name) != 0 ? kIconvNames.at(name) : name;
    for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(ours) << "driver " << driver;
    EXPECT_EQ(ours->name, expected) << "driver " << driver;
  }
  for (int driver = 0; driver < 256; ++driver) {
    if (CodePageOfLanguageDriver(static_cast<std::uint8_t>(driver))) {
      EXPECT_EQ(theirs.count(driver), 1u) << driver;
    }
  }
}

// Runs the export checker on `table` in `directory`: its /csv and /json, read back by python's csv and json,
// against dbfread. False (with the test skipped) when dbfread is not installed.
bool ExportsAgreeWithDbfread(const std::string& directory, const std::string& table, const std::string& scratch) {
  const char* python = std::getenv("VORN_PYTHON") != nullptr ? std::getenv("VORN_PYTHON") : "/usr/bin/python3";
  for (const char* format : {"/csv", "/json"}) {
    BinaryRun run;
    run.arguments = {format, table};
    run.directory = directory;
    run.outputPath = scratch + "/" + table + (format[1] == 'c' ? ".csv" : ".json");
    EXPECT_EQ(RunBinary(run).exitStatus, 0);
  }
  std::string command = std::string(python) + " " + VORN_SOURCE_DIR + "/tests/e2e/check_export_with_dbfread.py " +
                        directory + "/" + table + ".dbf " + scratch + "/" + table + ".csv " + scratch + "/" + table +
                        ".json";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status)) << command;
  if (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 127) return false;
  EXPECT_EQ(WEXITSTATUS(status), 0) << table;
  return true;
}

TEST(WriterFiles, EveryValueExportsAsDbfreadReadsIt) {
  TempDirectory exports;
  for (const char* table : {"lo_table", "npm_db3", "npm_vfp", "ogr_pts", "ogr_table", "pl_db3", "pl_db3memo",
                            "pl_db4memo", "pl_fox", "pl_longname", "py_clp", "py_db3", "py_db3memo", "py_fp", "py_vfp",
                            "shp_pts", "shp_table"}) {
    if (!ExportsAgreeWithDbfread(kWriters, table, exports.path)) GTEST_SKIP() << "python3-dbfread is not installed";
  }
}

// The characters CSV and JSON must carry: the separator, quotes, line ends, leading blanks, letters of the
// table's code page (1252 here), in fields and in memos.
TEST(WriterFiles, AwkwardTextsRoundTrip) {
  TempDirectory directory;
  directory.Write("awkward.dbf", fixtures::DbfBuilder()
                                     .Version(0x83)
                                     .LanguageDriver(0x03)
                                     .Field("TEXT", 'C', 16)
                                     .Field("NOTES", 'M', 10)
                                     .Record({"a, b", "         1"})
                                     .Record({"say \"hi\"", "         2"})
                                     .Record({"two\r\nlines", "          "})
                                     .Record({"  leading", "         3"})
                                     .Record({"Z\xF6" "e M\xFC" "ller", "         4"})
                                     .Build());
  std::vector<unsigned char> memo(512, 0);
  memo[0] = 6;
  for (std::string text : {std::string("memo, with \"quotes\""), std::string("line\r\nbreak"),
                           std::string(" blank around "), std::string("\xC4" "rger")}) {
    std::vector<unsigned char> block(text.begin(), text.end());
    block.resize(512, 0);
    block[text.size()] = 0x1A;
    memo.insert(memo.end(), block.begin(), block.end());
  }
  directory.Write("awkward.dbt", memo);
  if (!ExportsAgreeWithDbfread(directory.path, "awkward", directory.path)) GTEST_SKIP() << "python3-dbfread is not installed";
}

}  // namespace
}  // namespace vorn
