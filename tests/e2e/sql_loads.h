// What the SQLite and PostgreSQL load tests share: the writers' tables, how many records vorn exports of
// one, and the comparison of the rows a database holds with python3-dbfread's reading.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorn::testing {

std::string WritersDirectory();
// Every table of the writers' fixtures, by its name without ".dbf".
std::vector<std::string> WriterTables();
// The tables python3-dbfread reads, as the export test lists them.
const std::vector<std::string>& DbfreadTables();
// The records `vorn /json` writes of a writers' table.
int ExportedRecords(const std::string& table);
// The dbfread checker over the rows a database read back as a JSON array: its exit status (77 or 127: no
// dbfread, or no python) and what it printed.
std::pair<int, std::string> CompareRowsWithDbfread(const std::string& table, const std::string& rowsPath);

}  // namespace vorn::testing
