// The long field names of a database container's table, as the exports' header rows give them, against
// ruby-dbf's reading of the same container.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/file_builders.h"
#include "support/run_binary.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using fixtures::LittleEndianText;
using testing::BinaryRun;
using testing::RunBinary;
using testing::RunShell;
using testing::ShellQuoted;
using testing::TempDirectory;

TEST(ContainerNamesAgainstRubyDbf, TheExportsHeaderRowsUseTheLongNamesRubyDbfReads) {
  if (RunShell("ruby -e 'require \"dbf\"' 2>/dev/null").first != 0) GTEST_SKIP() << "ruby-dbf is not installed";
  auto id = [](int n) { return LittleEndianText(static_cast<std::uint64_t>(n), 4); };
  DbfBuilder dbc = DbfBuilder().Version(0x30).Backlink().WithByte(28, 0x06).Field("OBJECTID", 'I', 4)
                       .Field("PARENTID", 'I', 4).Field("OBJECTTYPE", 'C', 10).Field("OBJECTNAME", 'C', 128)
                       .Field("PROPERTY", 'M', 4).Field("CODE", 'M', 4).Field("RIINFO", 'C', 6).Field("USER", 'M', 4);
  dbc.Record({id(1), id(1), "Database", "Database", id(0), id(0), "", id(0)});
  const char* tables[] = {"orders", "customers"};
  const std::vector<std::vector<std::string>> fields = {
      {"order_number", "customer_id", "ordered_on_date", "total"},
      {"customer_id", "company_name", "customer_since_date"}};
  int next = 2;
  for (int t = 0; t < 2; ++t) {
    int table = next++;
    dbc.Record({id(table), id(1), "Table", tables[t], id(0), id(0), "", id(0)});
    for (const std::string& name : fields[t]) dbc.Record({id(next++), id(table), "Field", name, id(0), id(0), "", id(0)});
  }
  TempDirectory directory;
  std::string container = directory.Write("shop.dbc", dbc.Build());
  directory.Write("orders.dbf", DbfBuilder().Version(0x30).Backlink("shop.dbc").Field("ORDER_NUMB", 'N', 6)
                                    .Field("CUSTOMER_I", 'N', 6).Field("ORDERED_ON", 'D', 8).Field("TOTAL", 'N', 8, 2)
                                    .Record({"1", "7", "20240229", "12.50"}).Build());
  directory.Write("customers.dbf", DbfBuilder().Version(0x30).Backlink("shop.dbc").Field("CUSTOMER_I", 'N', 6)
                                       .Field("COMPANY_NA", 'C', 20).Field("CUSTOMER_S", 'D', 8)
                                       .Record({"7", "Acme", "19990101"}).Build());
  for (const char* table : tables) {
    std::string ruby = RunShell("ruby " + ShellQuoted(std::string(VORN_SOURCE_DIR) + "/tests/e2e/check_container_with_ruby_dbf.rb") +
                                " " + ShellQuoted(container) + " " + table)
                           .second;
    BinaryRun run;
    run.arguments = {"/csv", std::string(table) + ".dbf"};
    run.directory = directory.path;
    std::string csv = RunBinary(run).output;
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")) + "\n", ruby) << table;
  }
}

}  // namespace
}  // namespace vorn
