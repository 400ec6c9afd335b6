// The selection options against an independent reading: each selected CSV export must equal the full
// export cut to the chosen columns and filtered to the chosen records, by record number and by conditions
// a python script judges on the raw values of the fields dbfread's header reading gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/run_binary.h"

namespace vorn {
namespace {

using testing::BinaryRun;
using testing::RunBinary;
using testing::TempDirectory;

const std::string kWriters = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/writers";

// False when dbfread is missing, so the test skips.
bool SelectedAlike(const std::string& directory, const std::string& table, const std::vector<std::string>& options,
                   const std::string& scratch) {
  BinaryRun full;
  full.arguments = {"/csv", "/recno", "/del", table};
  full.directory = directory;
  full.outputPath = scratch + "/full.csv";
  EXPECT_EQ(RunBinary(full).exitStatus, 0) << table;
  BinaryRun selected;
  selected.arguments = {"/csv", "/del"};
  selected.arguments.insert(selected.arguments.end(), options.begin(), options.end());
  selected.arguments.push_back(table);
  selected.directory = directory;
  selected.outputPath = scratch + "/selected.csv";
  EXPECT_EQ(RunBinary(selected).exitStatus, 0) << table << " " << options[0];
  std::vector<std::string> arguments = {directory + "/" + table, full.outputPath, selected.outputPath};
  arguments.insert(arguments.end(), options.begin(), options.end());
  int status = testing::RunPythonCheck("check_selection_with_dbfread.py", arguments);
  if (status == 77) return false;
  EXPECT_EQ(status, 0) << table << " " << options[0];
  return true;
}

TEST(SelectionAgainstDbfread, WritersTablesAndALargerOne) {
  TempDirectory scratch;
  const std::vector<std::vector<std::string>> kSelections = {
      {"/fields:qty,name"}, {"/fields:-qty"},         {"/recs:2-3"},
      {"/first:2"},         {"/last:2"},              {"/where:qty>0"},
      {"/where:qty<=0", "/where:name>=P"},            {"/where:born<2000-01-01"},
      {"/where:born="},     {"/where:name=O*"},       {"/recs:2-", "/where:qty<>42", "/fields:name"},
  };
  for (const char* table : {"py_db3.dbf", "lo_table.dbf", "ogr_table.dbf", "npm_db3.dbf", "pl_db3.dbf"}) {
    for (const std::vector<std::string>& options : kSelections)
      if (!SelectedAlike(kWriters, table, options, scratch.path)) GTEST_SKIP() << "python3-dbfread is not installed";
  }
  // A table of some thousands of records, deleted ones among them, with every kind of condition.
  fixtures::DbfBuilder builder = fixtures::DbfBuilder()
                                     .Field("NAME", 'C', 12)
                                     .Field("AMOUNT", 'N', 9, 2)
                                     .Field("BORN", 'D', 8)
                                     .Field("ACTIVE", 'L', 1)
                                     .Field("CODE", 'C', 6);
  for (int i = 0; i < 5000; ++i) {
    std::string amount = i % 97 == 0 ? "*****" : std::to_string(i * 37 % 100000 / 100) + "." + std::to_string(10 + i % 90);
    std::string born = i % 61 == 0 ? "" : std::to_string(1950 + i % 70) + "0" + std::to_string(1 + i % 9) + "15";
    builder.Record({"Name" + std::to_string(i % 300), amount, born, i % 3 == 0 ? "T" : i % 3 == 1 ? "f" : "?",
                    i % 2 == 0 ? "Smith" : "Jones"},
                   i % 50 == 7);
  }
  scratch.Write("bench.dbf", builder.Build());
  const std::vector<std::vector<std::string>> kLarger = {
      {"/where:amount>=500", "/where:active=t"}, {"/where:code=SM*", "/last:100"}, {"/recs:100-250", "/fields:code,name"},
      {"/where:born>=1990-01-01", "/where:amount<100.5"}, {"/where:active<>F", "/first:300"}, {"/where:amount="},
  };
  for (const std::vector<std::string>& options : kLarger)
    if (!SelectedAlike(scratch.path, "bench.dbf", options, scratch.path)) GTEST_SKIP() << "python3-dbfread is not installed";
}

}  // namespace
}  // namespace vorn
