// The SQLite scripts loaded by Debian's sqlite3 itself, into a database in a temporary directory, and read
// back with it: the writers' tables load without an error and with every record, and texts with quotes,
// backslashes, tabs, line ends, a NUL and code-page letters arrive byte for byte. Skipped, with a message,
// where sqlite3 is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixtures/file_builders.h"
#include "support/run_binary.h"

namespace vorn {
namespace {

using testing::TempDirectory;

std::pair<int, std::string> Shell(const std::string& command) { return testing::RunShell(command); }
std::string Quoted(const std::string& word) { return testing::ShellQuoted(word); }

bool HasSqlite() { return std::system("command -v sqlite3 > /dev/null 2>&1") == 0; }

// The shell's exit status of `command`, and what it wrote on standard output.


TEST(SqliteLoad, EveryWriterTableLoadsWithEveryRecord) {
  if (!HasSqlite()) GTEST_SKIP() << "sqlite3 is not installed";
  TempDirectory temp;
  std::string writers = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/writers";
  int tables = 0;
  for (const auto& entry : std::filesystem::directory_iterator(writers)) {
    if (entry.path().extension() != ".dbf") continue;
    ++tables;
    std::string name = entry.path().filename().string();
    std::string database = temp.path + "/" + name + ".db";
    auto [status, ignored] = Shell("cd " + Quoted(writers) + " && " + VORN_BINARY + " /sqlite " + name +
                                   " 2>/dev/null | sqlite3 -bail " + Quoted(database) + " 2>&1");
    EXPECT_EQ(status, 0) << name << ": " << ignored;
    std::string table = name.substr(0, name.size() - 4);
    auto [countStatus, count] = Shell("sqlite3 " + Quoted(database) + " 'SELECT count(*) FROM \"" + table + "\"'");
    auto [jsonStatus, lines] = Shell("cd " + Quoted(writers) + " && " + VORN_BINARY + " /json " + name +
                                     " 2>/dev/null | wc -l");
    EXPECT_EQ(std::stoi(count), std::stoi(lines)) << name;
  }
  EXPECT_GE(tables, 20);
}

// The tables python3-dbfread reads (as the export test lists them): read back from the database, every value
// is dbfread's.
const char* const kDbfreadTables[] = {"lo_table", "npm_db3", "npm_vfp", "ogr_pts", "ogr_table", "pl_db3",
                                      "pl_db3memo", "pl_db4memo", "pl_fox", "pl_longname", "py_clp", "py_db3",
                                      "py_db3memo", "py_fp", "py_vfp", "shp_pts", "shp_table"};

TEST(SqliteLoad, EveryValueReadsBackAsDbfreadReadsIt) {
  if (!HasSqlite()) GTEST_SKIP() << "sqlite3 is not installed";
  const char* python = std::getenv("VORN_PYTHON") != nullptr ? std::getenv("VORN_PYTHON") : "/usr/bin/python3";
  TempDirectory temp;
  std::string writers = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/writers";
  for (const char* table : kDbfreadTables) {
    std::string database = Quoted(temp.path + "/" + table + ".db");
    std::string rows = temp.path + "/" + table + ".json";
    auto [status, output] = Shell("cd " + Quoted(writers) + " && " + VORN_BINARY + " /sqlite " + table +
                                  " 2>/dev/null | sqlite3 -bail " + database + " 2>&1 && sqlite3 -json " + database +
                                  " 'SELECT * FROM \"" + table + "\"' > " + Quoted(rows));
    ASSERT_EQ(status, 0) << table << ": " << output;
    auto [checked, differences] = Shell(std::string(python) + " " + VORN_SOURCE_DIR +
                                        "/tests/e2e/check_export_with_dbfread.py " + writers + "/" + table +
                                        ".dbf --rows " + Quoted(rows));
    if (checked == 77 || checked == 127) GTEST_SKIP() << "python3-dbfread is not installed";
    EXPECT_EQ(checked, 0) << differences;
  }
}

TEST(SqliteLoad, AwkwardTextsArriveByteForByte) {
  if (!HasSqlite()) GTEST_SKIP() << "sqlite3 is not installed";
  TempDirectory temp;
  // "Straße" in code page 1252, and "Привет" in 866; a quote, a backslash, a tab, CR, LF and a NUL.
  std::vector<std::uint8_t> table = fixtures::DbfBuilder()
                                        .Field("ORDER", 'C', 20)
                                        .Field("USER", 'C', 12)
                                        .Field("user", 'C', 4)
                                        .Record({std::string("it's a\\b\tc\rd\ne\0f", 16), "Stra\xDF" "e", "x"})
                                        .Build();
  std::vector<std::uint8_t> russian = fixtures::DbfBuilder().Field("NAME", 'C', 8).Record({"\x8F\xE0\xA8\xA2\xA5\xE2"}).Build();
  temp.Write("t.dbf", table);
  temp.Write("r.dbf", russian);
  std::string database = Quoted(temp.path + "/t.db");
  std::string run = "cd " + Quoted(temp.path) + " && ";
  auto [status, error] = Shell(run + VORN_BINARY + " /sqlite /cp:1252 t.dbf | sqlite3 -bail " + database + " 2>&1");
  ASSERT_EQ(status, 0) << error;
  auto [status866, error866] = Shell(run + VORN_BINARY + " /sqlite /cp:866 r.dbf | sqlite3 -bail " + database + " 2>&1");
  ASSERT_EQ(status866, 0) << error866;
  auto [readStatus, values] =
      Shell("sqlite3 " + database + " 'SELECT hex(\"order\"), hex(\"user\"), \"user_2\" FROM t; SELECT name FROM r'");
  ASSERT_EQ(readStatus, 0);
  // Trailing blanks are the field's filling, not its text.
  EXPECT_EQ(values, "6974277320615C6209630D640A650066|53747261C39F65|x\n\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n");
}

}  // namespace
}  // namespace vorn
