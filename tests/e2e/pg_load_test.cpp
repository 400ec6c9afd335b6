// The PostgreSQL scripts loaded by a real server with psql -v ON_ERROR_STOP=1 and read back with it. The
// test starts a private server of its own: initdb into a temporary directory, listening on a Unix socket
// there only, stopped at the end (as root, the server runs as the postgres user, which initdb requires).
// Skipped, with a message, where PostgreSQL's server programs are not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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



class PrivateServer {
 public:
  PrivateServer() {
    auto [found, bin] = Shell("d=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1); "
                              "if [ -x \"$d/initdb\" ]; then echo \"$d\"; else dirname \"$(command -v initdb)\" 2>/dev/null; fi");
    if (found != 0 || bin.empty() || Shell("command -v psql > /dev/null").first != 0) {
      why_ = "PostgreSQL's server or psql is not installed";
      return;
    }
    bin.pop_back();
    std::string as = "";
    if (geteuid() == 0) {
      if (Shell("id postgres > /dev/null 2>&1").first != 0) {
        why_ = "running as root without a postgres user to run the server as";
        return;
      }
      as = "runuser -u postgres -- ";
      Shell("chown postgres " + Quoted(temp_.path));
    }
    data_ = temp_.path + "/data";
    stop_ = as + Quoted(bin + "/pg_ctl") + " -D " + Quoted(data_) + " -m immediate stop > /dev/null 2>&1";
    auto [initStatus, initOutput] = Shell(as + Quoted(bin + "/initdb") + " -D " + Quoted(data_) +
                                          " -U postgres -A trust -E UTF8 --locale=C > /dev/null 2>&1; echo $?");
    auto [startStatus, startOutput] =
        Shell(as + Quoted(bin + "/pg_ctl") + " -D " + Quoted(data_) + " -w -l " + Quoted(data_ + "/log") +
              " -o \"-k " + temp_.path + " -c listen_addresses='' -c fsync=off\" start > /dev/null 2>&1; echo $?");
    if (initOutput != "0\n" || startOutput != "0\n") {
      why_ = "the private server did not start";
      return;
    }
    psql_ = "psql -h " + Quoted(temp_.path) + " -U postgres -d postgres -X -q -v ON_ERROR_STOP=1";
  }
  ~PrivateServer() {
    if (!stop_.empty()) Shell(stop_);
  }
  const std::string& why() const { return why_; }
  bool running() const { return !psql_.empty(); }
  // psql's exit status and output for a script on standard input (`input`, a shell pipeline's left side).
  std::pair<int, std::string> Load(const std::string& input) { return Shell(input + " | " + psql_ + " 2>&1"); }
  std::pair<int, std::string> Query(const std::string& sql) { return Shell(psql_ + " -At -c " + Quoted(sql) + " 2>&1"); }

 private:
  TempDirectory temp_;
  std::string data_;
  std::string stop_;
  std::string psql_;
  std::string why_;
};

TEST(PgLoad, EveryWriterTableLoadsWithEveryRecordAndTheAwkwardTextsArrive) {
  PrivateServer server;
  if (!server.running()) GTEST_SKIP() << server.why();
  std::string writers = testing::WritersDirectory();
  std::vector<std::string> tables = testing::WriterTables();
  for (const std::string& table : tables) {
    auto [status, output] = server.Load("cd " + Quoted(writers) + " && " + VORN_BINARY + " /pg " + table + " 2>/dev/null");
    EXPECT_EQ(status, 0) << table << ": " << output;
    auto [countStatus, count] = server.Query("SELECT count(*) FROM \"" + table + "\"");
    EXPECT_EQ(std::atoi(count.c_str()), testing::ExportedRecords(table)) << table;
  }
  EXPECT_GE(tables.size(), 20u);

  // The tables python3-dbfread reads: read back as JSON by the server itself, every value is dbfread's,
  // loaded by COPY (above) and again by INSERT statements.
  TempDirectory rowsDirectory;
  bool compared = true;
  for (const char* load : {"", "/pg /insert /drop "}) {
    for (const std::string& table : testing::DbfreadTables()) {
      if (*load != 0) {
        auto [status, output] = server.Load("cd " + Quoted(writers) + " && " + VORN_BINARY + " " + load + table +
                                            " 2>/dev/null");
        ASSERT_EQ(status, 0) << table << ": " << output;
      }
      auto [readStatus, rows] = server.Query("SELECT coalesce(json_agg(t), '[]') FROM \"" + table + "\" t");
      ASSERT_EQ(readStatus, 0) << rows;
      std::string rowsPath = rowsDirectory.Write(table + ".json", {rows.begin(), rows.end()});
      auto [checked, differences] = testing::CompareRowsWithDbfread(table, rowsPath);
      if (checked == 77 || checked == 127) {
        compared = false;
        break;
      }
      EXPECT_EQ(checked, 0) << differences;
    }
  }
  if (!compared) std::printf("python3-dbfread is not installed: the values are not compared\n");

  // A quote, a backslash, a tab, CR and LF arrive; the text is cut at its NUL, which is told. "Straße" in
  // code page 1252; a name that repeats and two that are reserved words.
  TempDirectory temp;
  temp.Write("t.dbf", fixtures::DbfBuilder()
                          .Field("ORDER", 'C', 20)
                          .Field("USER", 'C', 12)
                          .Field("user", 'C', 4)
                          .Field("N", 'N', 5)
                          .Record({std::string("it's a\\b\tc\rd\ne\0f", 16), "Stra\xDF" "e", "x", "**"})
                          .Build());
  for (const char* insert : {"", "/insert /drop "}) {
    auto [status, output] = server.Load("cd " + Quoted(temp.path) + " && " + VORN_BINARY + " /pg " + insert +
                                        "/cp:1252 t.dbf 2>" + Quoted(temp.path + "/err"));
    ASSERT_EQ(status, 0) << output;
    auto [readStatus, values] =
        server.Query("SELECT encode(convert_to(\"order\", 'UTF8'), 'hex'), \"user\", \"user_2\", n IS NULL FROM t");
    EXPECT_EQ(values, "6974277320615c6209630d640a65|Stra\xC3\x9F" "e|x|t\n") << insert;
  }
  // "Привет" in code page 866.
  temp.Write("r.dbf", fixtures::DbfBuilder().Field("NAME", 'C', 8).Record({"\x8F\xE0\xA8\xA2\xA5\xE2"}).Build());
  auto [status866, output866] =
      server.Load("cd " + Quoted(temp.path) + " && " + VORN_BINARY + " /pg /cp:866 r.dbf 2>/dev/null");
  ASSERT_EQ(status866, 0) << output866;
  EXPECT_EQ(server.Query("SELECT name FROM r").second, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n");
  auto [errStatus, told] = Shell("cat " + Quoted(temp.path + "/err"));
  EXPECT_EQ(told, "vorn: t.dbf: order: 1 text cut at a NUL (first: record 1)\n"
                  "vorn: t.dbf: n: 1 value is not a number (first: record 1), loaded as NULL\n");
}

}  // namespace
}  // namespace vorn
