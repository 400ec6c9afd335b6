// The selection against other tools that read the same files: csvkit's csvcut on the full CSV export for
// /fields:, and GDAL's ogr2ogr -where on the table itself for /where:. Skipped where a tool is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/run_binary.h"

namespace vorn {
namespace {

using testing::RunShell;
using testing::ShellQuoted;
using testing::TempDirectory;

const std::string kWriters = std::string(VORN_SOURCE_DIR) + "/tests/fixtures/writers";
const std::string kVorn = VORN_BINARY;

bool Installed(const std::string& tool) { return RunShell("command -v " + tool + " >/dev/null").first == 0; }

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// The rows of a CSV text without its header line (GDAL's header of one column ends in a comma).
std::vector<std::string> Rows(const std::string& csv) {
  std::vector<std::string> rows;
  std::istringstream lines(WithoutCarriageReturns(csv));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) rows.push_back(line);
  return rows;
}

TEST(SelectionAgainstTools, FieldsAsCsvcutCutsTheFullExport) {
  if (!Installed("csvcut")) GTEST_SKIP() << "csvkit is not installed";
  for (const char* table : {"py_db3", "lo_table", "ogr_table", "npm_db3", "pl_db3", "py_vfp", "shp_table"}) {
    std::string path = ShellQuoted(kWriters + "/" + table + ".dbf");
    std::string header = RunShell(kVorn + " /csv /first:0 " + path).second;
    std::istringstream names(header.substr(0, header.find('\r')));
    std::vector<std::string> columns;
    for (std::string name; std::getline(names, name, ',');) columns.push_back(name);
    ASSERT_GE(columns.size(), 2u) << table;
    std::string chosen = columns.back() + "," + columns.front();
    std::string ours = RunShell(kVorn + " /csv /fields:" + ShellQuoted(chosen) + " " + path).second;
    std::string theirs = RunShell(kVorn + " /csv " + path + " | csvcut -c " + ShellQuoted(chosen)).second;
    EXPECT_EQ(WithoutCarriageReturns(ours), theirs) << table;
  }
}

TEST(SelectionAgainstTools, ConditionsAsOgr2ogrFiltersTheTable) {
  if (!Installed("ogr2ogr")) GTEST_SKIP() << "gdal-bin is not installed";
  TempDirectory directory;
  fixtures::DbfBuilder builder = fixtures::DbfBuilder()
                                     .Field("NAME", 'C', 12)
                                     .Field("AMOUNT", 'N', 9, 2)
                                     .Field("QTY", 'N', 5)
                                     .Field("BORN", 'D', 8)
                                     .Field("CODE", 'C', 6);
  for (int i = 0; i < 3000; ++i) {
    std::string amount = i % 97 == 0 ? "*****" : std::to_string(i * 37 % 100000 / 100) + "." + std::to_string(10 + i % 90);
    // GDAL stops at a blank date ("Failed to parse date '' evaluating OGR WHERE expression"), where VORN
    // never matches one: no blank dates here.
    std::string born = std::to_string(1950 + i % 70) + "0" + std::to_string(1 + i % 9) + "15";
    std::string code = i % 11 == 0 ? "" : i % 2 == 0 ? "Smith" : "Jones";  // GDAL reads a blank text as NULL
    builder.Record({"N" + std::to_string(i), amount, std::to_string(i % 200 - 100), born, code},
                   i % 50 == 7);
  }
  directory.Write("bench.dbf", builder.Build());
  struct Case { std::string ours; std::string gdal; };
  const Case cases[] = {
      {"/where:amount>=500", "AMOUNT >= 500"},
      {"/where:qty<0", "QTY < 0"},
      {"/where:qty=0", "QTY = 0"},
      {"/where:qty<>0", "QTY <> 0"},
      {"/where:born<1980-01-01", "BORN < '1980/01/01'"},
      {"/where:born>=19990115", "BORN >= '1999/01/15'"},
      {"/where:code=Smith", "CODE = 'Smith'"},
      {"/where:code=sm*", "CODE ILIKE 'sm%'"},  // a prefix, case-blind
      {"/where:name>=N2", "NAME >= 'N2'"},
      {"/where:code<>Smith", "CODE <> 'Smith'"},
      {"/where:code<K", "CODE < 'K'"},
  };
  std::string path = ShellQuoted(directory.path + "/bench.dbf");
  for (const Case& c : cases) {
    std::string ours = RunShell(kVorn + " /csv /fields:name " + ShellQuoted(c.ours) + " " + path).second;
    std::string theirs = RunShell("ogr2ogr -f CSV /vsistdout/ -select NAME -where " + ShellQuoted(c.gdal) + " " + path).second;
    std::vector<std::string> ourRows = Rows(ours), theirRows = Rows(theirs);
    EXPECT_GT(ourRows.size(), 0u) << c.ours;
    EXPECT_TRUE(ourRows == theirRows) << c.ours << ": " << ourRows.size() << " rows, ogr2ogr " << theirRows.size();
  }
}

}  // namespace
}  // namespace vorn
