// The table check against an independent count: dirty dBASE III, FoxPro and Visual FoxPro tables built
// here and the writers' files, each checked by the program, then counted again by a python script that
// reads the fields as python3-dbfread gives them and judges every value by the same rules; and on the
// writers' files, the check's invalid values are those the JSON export writes as null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/run_binary.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::BinaryRun;
using testing::RunBinary;
using testing::TempDirectory;
using namespace std::literals;

const std::string kWriters = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/writers";

// Runs the program's check (and with `agree`, its JSON export) on `table` in `directory`, then the
// script. False when dbfread is missing, so the test skips.
bool CountedAlike(const std::string& directory, const std::string& table, bool agree, const std::string& scratch) {
  BinaryRun check;
  check.arguments = {"/check", "/json", table};
  check.directory = directory;
  check.outputPath = scratch + "/" + table + ".check";
  int status = RunBinary(check).exitStatus;
  EXPECT_TRUE(status == 0 || status == 2) << table;
  std::vector<std::string> arguments = {directory + "/" + table, check.outputPath};
  if (agree) {
    BinaryRun json;
    json.arguments = {"/json", table};
    json.directory = directory;
    json.outputPath = scratch + "/" + table + ".json";
    RunBinary(json);
    arguments.insert(arguments.end(), {"--agree", json.outputPath});
  }
  int result = testing::RunPythonCheck("check_table_with_dbfread.py", arguments);
  if (result == 77) return false;
  EXPECT_EQ(result, 0) << table;
  return true;
}

// Every kind of invalid value at known records, and deletion flags and end marks among them.
std::vector<std::vector<std::string>> DirtyRecords() {
  return {
      {"Ann", "12.50", "20240229", "T"},     {"Bob", "*****", "20230229", "X"},  {"", "1,5", "       0", "?"},
      {"Cy\x1A", "1.E+3", "00000000", " "}, {"D\xE9" "e", ".", "2024", "n"},     {"Eve", "-3", "19991231", "y"},
      {"F\0x"s, "12ab", "2024-1-1", "F"},    {"Gus", "   -", "", "1"},             {"Hal", "007", "20000101", "t"},
  };
}

TEST(TableCheckCounts, DirtyTablesOfThreeVersionsCountAlike) {
  TempDirectory directory;
  for (std::uint8_t version : {std::uint8_t{0x83}, std::uint8_t{0xF5}, std::uint8_t{0x30}}) {
    DbfBuilder builder = DbfBuilder().Version(version).LanguageDriver(0x03);
    if (version == 0x30) builder.Backlink();
    builder.Field("NAME", 'C', 6).Field("AMOUNT", 'N', 8, 2).Field("SINCE", 'D', 8).Field("OK", 'L', 1).Field("NOTES", 'M',
                                                                                                            version == 0x30 ? 4 : 10);
    std::vector<std::vector<std::string>> records = DirtyRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::vector<std::string> values = records[i];
      values.push_back(version == 0x30 ? fixtures::LittleEndianText(i % 2 == 0 ? 0 : 99, 4) : (i % 2 == 0 ? "" : "99"));
      builder.Record(values, /*deleted=*/i == 5);
    }
    std::size_t recordSize = 1 + 6 + 8 + 8 + 1 + (version == 0x30 ? 4 : 10);
    builder.WithByte(builder.RecordsOffset() + 2 * recordSize, 'x');
    std::string name = version == 0x83 ? "dbase3.dbf" : version == 0xF5 ? "foxpro.dbf" : "vfp.dbf";
    directory.Write(name, builder.Build());
    // dBASE III's memo file lacks the block referred to; FoxPro's is missing; Visual FoxPro's is damaged.
    if (version == 0x83) directory.Write("dbase3.dbt", fixtures::BuildDbtMemos({"one"}));
    if (version == 0x30) directory.Write("vfp.fpt", std::vector<std::uint8_t>(100, 0));
    if (!CountedAlike(directory.path, name, false, directory.path)) GTEST_SKIP() << "python3-dbfread is not installed";
  }
}

TEST(TableCheckCounts, WritersTablesCountAlikeAndAgreeWithTheJsonExport) {
  // dbfread reads neither TDbf's dBASE 7 table nor xbase64's (a logical field of width 0).
  TempDirectory scratch;
  for (const char* table :
       {"lo_table.dbf", "npm_db3.dbf", "npm_vfp.dbf", "ogr_pts.dbf", "ogr_table.dbf", "pl_db3.dbf", "pl_db3memo.dbf",
        "pl_db4memo.dbf", "pl_fox.dbf", "pl_longname.dbf", "py_clp.dbf", "py_db3.dbf", "py_db3memo.dbf", "py_fp.dbf",
        "py_fpnomemo.dbf", "py_vfp.dbf", "shp_pts.dbf", "shp_table.dbf", "xb_long.dbf", "xlsx_table.dbf"}) {
    if (!CountedAlike(kWriters, table, true, scratch.path)) GTEST_SKIP() << "python3-dbfread is not installed";
  }
}

}  // namespace
}  // namespace vorn
