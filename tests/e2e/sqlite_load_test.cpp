// The SQLite scripts loaded by Debian's sqlite3 itself, into a database in a temporary directory, and read
// back with it: the writers' tables load without an error and with every record, and texts with quotes,
// backslashes, tabs, line ends, a NUL and code-page letters arrive byte for byte. Skipped, with a message,
// where sqlite3 is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixtures/file_builders.h"
#include "e2e/sql_loads.h"
#include "support/run_binary.h"

namespace vorn {
namespace {

using testing::TempDirectory;

std::pair<int, std::string> Shell(const std::string& command) { return testing::RunShell(command); }
std::string Quoted(const std::string& word) { return testing::ShellQuoted(word); }

bool HasSqlite() { return std::system("command -v sqlite3 > /dev/null 2>&1") == 0; }

TEST(SqliteLoad, EveryWriterTableLoadsWithEveryRecord) {
  if (!HasSqlite()) GTEST_SKIP() << "sqlite3 is not installed";
  TempDirectory temp;
  std::vector<std::string> tables = testing::WriterTables();
  for (const std::string& table : tables) {
    std::string database = Quoted(temp.path + "/" + table + ".db");
    auto [status, output] = Shell("cd " + Quoted(testing::WritersDirectory()) + " && " + VORN_BINARY + " /sqlite " +
                                  table + " 2>/dev/null | sqlite3 -bail " + database + " 2>&1");
    EXPECT_EQ(status, 0) << table << ": " << output;
    auto [countStatus, count] = Shell("sqlite3 " + database + " 'SELECT count(*) FROM \"" + table + "\"'");
    EXPECT_EQ(std::atoi(count.c_str()), testing::ExportedRecords(table)) << table;
  }
  EXPECT_GE(tables.size(), 20u);
}

// The tables python3-dbfread reads: read back from the database, every value is dbfread's.
TEST(SqliteLoad, EveryValueReadsBackAsDbfreadReadsIt) {
  if (!HasSqlite()) GTEST_SKIP() << "sqlite3 is not installed";
  TempDirectory temp;
  for (const std::string& table : testing::DbfreadTables()) {
    std::string database = Quoted(temp.path + "/" + table + ".db");
    std::string rows = temp.path + "/" + table + ".json";
    auto [status, output] = Shell("cd " + Quoted(testing::WritersDirectory()) + " && " + VORN_BINARY + " /sqlite " +
                                  table + " 2>/dev/null | sqlite3 -bail " + database + " 2>&1 && sqlite3 -json " +
                                  database + " 'SELECT * FROM \"" + table + "\"' > " + Quoted(rows));
    ASSERT_EQ(status, 0) << table << ": " << output;
    auto [checked, differences] = testing::CompareRowsWithDbfread(table, rows);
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
