// The writers' tables are found by listing their folder, so a fixture added there is loaded too.
#include "e2e/sql_loads.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/run_binary.h"

namespace vorn::testing {

std::string WritersDirectory() { return std::string(VORN_SOURCE_DIR) + "/tests/fixtures/writers"; }

std::vector<std::string> WriterTables() {
  std::vector<std::string> tables;
  for (const auto& entry : std::filesystem::directory_iterator(WritersDirectory()))
    if (entry.path().extension() == ".dbf") tables.push_back(entry.path().stem().string());
  std::sort(tables.begin(), tables.end());
  return tables;
}

const std::vector<std::string>& DbfreadTables() {
  static const std::vector<std::string> kTables = {
      "lo_table", "npm_db3", "npm_vfp", "ogr_pts",  "ogr_table", "pl_db3",     "pl_db3memo", "pl_db4memo", "pl_fox",
      "pl_longname", "py_clp", "py_db3", "py_db3memo", "py_fp", "py_vfp", "shp_pts", "shp_table"};
  return kTables;
}

int ExportedRecords(const std::string& table) {
  auto [status, lines] = RunShell("cd " + ShellQuoted(WritersDirectory()) + " && " + VORN_BINARY + " /json " +
                                  table + " 2>/dev/null | wc -l");
  return status == 0 ? std::atoi(lines.c_str()) : -1;
}

std::pair<int, std::string> CompareRowsWithDbfread(const std::string& table, const std::string& rowsPath) {
  const char* python = std::getenv("VORN_PYTHON") != nullptr ? std::getenv("VORN_PYTHON") : "/usr/bin/python3";
  return RunShell(std::string(python) + " " + VORN_SOURCE_DIR + "/tests/e2e/check_export_with_dbfread.py " +
                  ShellQuoted(WritersDirectory() + "/" + table + ".dbf") + " --rows " + ShellQuoted(rowsPath));
}

}  // namespace vorn::testing
