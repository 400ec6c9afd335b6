// A Visual FoxPro table of a database container: the container beside it gives its fields' long names,
// which the wider report, the exports, the SQL output and the check use; /short and a free table keep the
// stored names, and a container that is missing or does not fit the table is told and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using fixtures::LittleEndianText;
using testing::FakePlatform;
using testing::RunFake;

std::vector<std::uint8_t> Container(const std::string& table, const std::vector<std::string>& fields) {
  auto id = [](int n) { return LittleEndianText(static_cast<std::uint64_t>(n), 4); };
  DbfBuilder dbc = DbfBuilder().Version(0x30).Backlink().WithByte(28, 0x06).Field("OBJECTID", 'I', 4)
                       .Field("PARENTID", 'I', 4).Field("OBJECTTYPE", 'C', 10).Field("OBJECTNAME", 'C', 128)
                       .Field("PROPERTY", 'M', 4);
  dbc.Record({id(1), id(1), "Database", "Database", id(0)});
  dbc.Record({id(2), id(1), "Table", "other", id(0)});
  dbc.Record({id(3), id(2), "Field", "not_this_one", id(0)});
  dbc.Record({id(4), id(1), "Table", table, id(0)});
  int next = 5;
  for (const std::string& field : fields) dbc.Record({id(next++), id(4), "Field", field, id(0)});
  return dbc.Build();
}

std::vector<std::uint8_t> People(const std::string& backlink) {
  return DbfBuilder().Version(0x30).Backlink(backlink).Field("CUSTOMER_N", 'C', 10).Field("CUSTOMER_S", 'D', 8)
      .Field("QTY", 'N', 4).Record({"Jones", "20240229", "42"}).Build();
}

const std::vector<std::string> kLongNames = {"customer_name", "customer_since_date", "qty"};

struct Files {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
};

testing::FakeRunResult RunIn(const Files& files, std::vector<std::string> arguments) {
  FakePlatform platform;
  for (const auto& [name, bytes] : files.files) platform.AddFile(name, bytes);
  testing::FakeRunResult result = RunFake(platform, arguments);
  result.error = platform.standardError;
  return result;
}

TEST(ContainerNames, LongNamesInTheWiderReportTheExportsAndTheCheck) {
  Files folder{{{"PEOPLE.DBF", People("app.dbc")}, {"APP.DBC", Container("people", kLongNames)}}};
  std::string report = RunIn(folder, {"/x", "/d", "people"}).output;
  EXPECT_NE(report.find("\r\n   1      customer_name  Character     10    \r\n"
                        "   2      customer_since_date  Date           8    \r\n"
                        "   3      qty          Numeric        4   0\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\r\nNote: customer_name (from APP.DBC) is stored as CUSTOMER_N.\r\n"
                        "Note: customer_since_date (from APP.DBC) is stored as CUSTOMER_S.\r\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("qty (from"), std::string::npos);  // the same name but for its case
  EXPECT_EQ(RunIn(folder, {"/csv", "people"}).output, "customer_name,customer_since_date,qty\r\nJones,2024-02-29,42\r\n");
  EXPECT_EQ(RunIn(folder, {"/csv", "/short", "people"}).output, "CUSTOMER_N,CUSTOMER_S,QTY\r\nJones,2024-02-29,42\r\n");
  EXPECT_EQ(RunIn(folder, {"/csv", "/fields:customer_since_date", "people"}).output, "customer_since_date\r\n2024-02-29\r\n");
  EXPECT_NE(RunIn(folder, {"/sqlite", "people"}).output.find("\"customer_since_date\" TEXT"), std::string::npos)
      << RunIn(folder, {"/sqlite", "people"}).output;
  EXPECT_NE(RunIn(folder, {"/check", "/json", "people"}).output.find("\"customer_since_date\""), std::string::npos);
  // Without /x the structure report is as it was, and a free table is as it was.
  EXPECT_EQ(RunIn(folder, {"/d", "people"}).output.find("customer_name"), std::string::npos);
  Files free{{{"PEOPLE.DBF", People("")}, {"APP.DBC", Container("people", kLongNames)}}};
  EXPECT_EQ(RunIn(free, {"/csv", "people"}).output, "CUSTOMER_N,CUSTOMER_S,QTY\r\nJones,2024-02-29,42\r\n");
  EXPECT_EQ(RunIn(free, {"/x", "/d", "people"}).output.find("Note:"), std::string::npos);
}

// The backlink's bytes are the file's: named terminal-safe, and never followed outside a relative path.
TEST(ContainerNames, TheBacklinkIsShownSafelyAndOnlyARelativePathIsFollowed) {
  Files hostile{{{"PEOPLE.DBF", People("app\x1B[2J.dbc")}}};
  EXPECT_EQ(RunIn(hostile, {"/csv", "people"}).error,
            "vorn: PEOPLE.DBF: its database container app?[2J.dbc is not beside it; the stored field names are used\n");
  Files absolute{{{"PEOPLE.DBF", People("/etc/app.dbc")}, {"/etc/app.dbc", Container("people", kLongNames)}}};
  EXPECT_EQ(RunIn(absolute, {"/csv", "people"}).output.substr(0, 10), "CUSTOMER_N");
}

TEST(ContainerNames, FoundByTheBacklinksPathAndCaseBlind) {
  Files folder{{{"people.dbf", People("..\\DATA\\App.DBC")}, {"../data/app.dbc", Container("PEOPLE", kLongNames)}}};
  EXPECT_EQ(RunIn(folder, {"/csv", "people"}).output, "customer_name,customer_since_date,qty\r\nJones,2024-02-29,42\r\n");
}

TEST(ContainerNames, AContainerThatDoesNotFitIsToldAndTheStoredNamesStay) {
  struct Case {
    const char* what;
    Files files;
    std::string problem;
  };
  const Case cases[] = {
      {"missing", {{{"PEOPLE.DBF", People("app.dbc")}}},
       "its database container app.dbc is not beside it; the stored field names are used"},
      {"two names for three fields",
       {{{"PEOPLE.DBF", People("app.dbc")}, {"APP.DBC", Container("people", {"customer_name", "qty"})}}},
       "its database container APP.DBC gives 2 long field names for the table's 3; the stored field names are used"},
      {"a name the stored one does not begin",
       {{{"PEOPLE.DBF", People("app.dbc")}, {"APP.DBC", Container("people", {"customer_name", "since", "qty"})}}},
       "its database container APP.DBC names field 2 since, which does not begin with its stored name CUSTOMER_S; "
       "the stored field names are used"},
      {"no row for the table",
       {{{"PEOPLE.DBF", People("app.dbc")}, {"APP.DBC", Container("clients", kLongNames)}}},
       "its database container APP.DBC holds no table PEOPLE; the stored field names are used"},
      {"no container's columns",
       {{{"PEOPLE.DBF", People("app.dbc")}, {"APP.DBC", DbfBuilder().Field("N", 'N', 2).Record({"1"}).Build()}}},
       "its database container APP.DBC is no database container (it lacks OBJECTID, PARENTID, OBJECTTYPE or "
       "OBJECTNAME); the stored field names are used"},
  };
  for (const Case& c : cases) {
    testing::FakeRunResult csv = RunIn(c.files, {"/csv", "people"});
    EXPECT_EQ(csv.output, "CUSTOMER_N,CUSTOMER_S,QTY\r\nJones,2024-02-29,42\r\n") << c.what;
    EXPECT_EQ(csv.error, "vorn: PEOPLE.DBF: " + c.problem + "\n") << c.what;
    EXPECT_EQ(csv.exitStatus, 0) << c.what;
    std::string report = RunIn(c.files, {"/x", "/d", "people"}).output;
    EXPECT_NE(report.find("\r\nNote: " + c.problem + ".\r\n"), std::string::npos) << c.what << report;
  }
}

}  // namespace
}  // namespace vorn
