// The selection in the outputs that take it: the chosen fields in their order, the records by number
// (deleted ones counted), the record number as a first column, conditions on values, and the messages
// for what cannot be chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::RunFake;

std::vector<std::uint8_t> People() {
  return DbfBuilder()
      .Field("NAME", 'C', 8)
      .Field("AGE", 'N', 3)
      .Field("BORN", 'D', 8)
      .Field("OK", 'L', 1)
      .Record({"Ann", "31", "19930101", "T"})
      .Record({"Bob", "***", "19800505", "F"}, /*deleted=*/true)
      .Record({"Cy", "7", "20170303", "?"})
      .Record({"dora", "45", "19790909", "T"})
      .Record({"Ed", "", "", "F"})
      .Build();
}

testing::FakeRunResult RunOnPeople(const std::vector<std::string>& command) {
  FakePlatform platform;
  platform.AddFile("PEOPLE.DBF", People());
  platform.AddFile("OTHER.DBF", DbfBuilder().Field("CITY", 'C', 5).Record({"Rome"}).Build());
  return RunFake(platform, command);
}

TEST(SelectionOutput, FieldsRecordsAndNumbersInEveryExport) {
  struct Case { std::vector<std::string> command; std::string output; };
  const Case cases[] = {
      {{"/csv", "/fields:ok,Name", "people"}, "OK,NAME\r\nT,Ann\r\n,Cy\r\nT,dora\r\nF,Ed\r\n"},
      {{"/csv", "/fields:-age,-BORN,-ok", "people"}, "NAME\r\nAnn\r\nCy\r\ndora\r\nEd\r\n"},
      // Records by their number in the file: record 2 is deleted, so it is counted but not written.
      {{"/csv", "/fields:name", "/recs:2-3", "people"}, "NAME\r\nCy\r\n"},
      {{"/csv", "/fields:name", "/recs:4-", "/del", "people"}, "_deleted,NAME\r\n,dora\r\n,Ed\r\n"},
      {{"/csv", "/fields:name", "/first:2", "/del", "people"}, "_deleted,NAME\r\n,Ann\r\n*,Bob\r\n"},
      {{"/csv", "/fields:name", "/last:2", "/recno", "people"}, "_recno,NAME\r\n4,dora\r\n5,Ed\r\n"},
      {{"/json", "/fields:age", "/recno", "/recs:3", "people"}, "{\"_recno\":3,\"AGE\":7}\n"},
      {{"/sqlite", "/fields:name", "/recno", "/last:1", "people"},
       "BEGIN;\nCREATE TABLE \"people\" (\"_recno\" INTEGER, \"name\" TEXT);\nINSERT INTO \"people\" VALUES\n"
       "('5','Ed');\nCOMMIT;\n"},
      // Conditions: all must hold; an invalid stored value (AGE of record 2) never matches.
      {{"/csv", "/fields:name", "/where:age>10", "/where:ok=t", "/del", "people"}, "_deleted,NAME\r\n,Ann\r\n,dora\r\n"},
      {{"/csv", "/fields:name", "/where:age<>31", "/del", "people"}, "_deleted,NAME\r\n,Cy\r\n,dora\r\n"},
      {{"/csv", "/fields:name", "/where:age=", "people"}, "NAME\r\nEd\r\n"},
      {{"/csv", "/fields:name", "/where:born<1990-01-01", "people"}, "NAME\r\ndora\r\n"},
      {{"/csv", "/fields:name", "/where:name=D*", "people"}, "NAME\r\ndora\r\n"},
      {{"/csv", "/fields:name", "/where:name>=cy", "people"}, "NAME\r\nCy\r\ndora\r\nEd\r\n"},
  };
  for (const Case& c : cases) {
    testing::FakeRunResult result = RunOnPeople(c.command);
    EXPECT_EQ(result.output, c.output) << c.command[1] << " " << c.command[2];
    EXPECT_EQ(result.error, "") << c.command[1] << " " << c.command[2];
    EXPECT_EQ(result.exitStatus, 0) << c.command[1] << " " << c.command[2];
  }
}

TEST(SelectionOutput, TheCheckCountsOnlyWhatIsChosen) {
  testing::FakeRunResult result = RunOnPeople({"/check", "/json", "/fields:age", "/where:ok=t", "people"});
  EXPECT_NE(result.output.find("\"live\":2,\"deleted\":0,"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\"field\":\"AGE\""), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("\"field\":\"NAME\""), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("\"minimum\":31,\"maximum\":45,"), std::string::npos) << result.output;
}

// What cannot be chosen: a malformed option before anything is read, a field a table lacks or a value its
// field cannot hold for that table only (the run goes on), and a dump, which takes no selection yet.
TEST(SelectionOutput, MessagesForWhatCannotBeChosen) {
  struct Case { std::vector<std::string> command; std::string output; std::string error; };
  const Case cases[] = {
      {{"/csv", "/recs:9-3", "people"}, "", "vorn: /RECS:9-3: give the records as A-B, A-, -B or A (numbers from 1)\n"},
      {{"/csv", "/where:age", "people"}, "",
       "vorn: /WHERE:AGE: give FIELD=VALUE, FIELD<>VALUE, FIELD<VALUE, FIELD<=VALUE, FIELD>VALUE or FIELD>=VALUE\n"},
      {{"/csv", "/first:x", "people"}, "", "vorn: /FIRST:X: give how many records, a number\n"},
      {{"/csv", "/fields:city", "people", "other"}, "CITY\r\nRome\r\n",
       "vorn: PEOPLE.DBF: /fields: the table has no field CITY; skipped\n"},
      {{"/csv", "/where:age>ten", "people"}, "",
       "vorn: PEOPLE.DBF: /where:AGE: TEN is no number, which the field holds; skipped\n"},
      {{"/fields:name", "people"}, "",
       "vorn: /fields:, /recs:, /first:, /last:, /recno and /where: choose the records of /d, /do, /csv, /json, "
       "/sqlite, /pg and /check\n"},
      {{"/do", "/fields:city", "people"}, "\r\n",
       "vorn: PEOPLE.DBF: /fields: the table has no field CITY; skipped\n"},
  };
  for (const Case& c : cases) {
    testing::FakeRunResult result = RunOnPeople(c.command);
    EXPECT_EQ(result.output, c.output) << c.command[1];
    EXPECT_EQ(result.error, c.error) << c.command[1];
    EXPECT_EQ(result.exitStatus, 2) << c.command[1];
  }
}

// The record dumps lay out the chosen fields as a record of their own: the deletion flag before the first
// shown, the record number first where asked (a column "Record#" in the tabular layout, a leading field in
// SDF and delimited); the structure report still lists every field.
TEST(SelectionOutput, TheDumpsShowTheChosenFieldsOfTheChosenRecords) {
  struct Case { std::vector<std::string> command; std::string records; };
  const Case cases[] = {
      {{"/do", "/fields:ok,name", "/recs:2-3", "people"},
       "\r\nOK   NAME       \r\n-------------\r\n*F   Bob        \r\n ?   Cy         \r\n"},
      {{"/do", "/recno", "/fields:age", "/where:age>10", "people"},
       "\r\nRecord#   AGE   \r\n-------------\r\n 1         31   \r\n 4         45   \r\n"},
      {{"/do", "/sdf", "/recno", "/fields:name", "/last:2", "people"}, "\r\n 4dora    \r\n 5Ed      "},
      {{"/do", "/dlm,", "/fields:name,born", "/where:name=c*", "people"}, "\r\n'Cy',20170303,"},
  };
  for (const Case& c : cases) {
    testing::FakeRunResult result = RunOnPeople(c.command);
    EXPECT_NE(result.output.find(c.records), std::string::npos) << c.command[1] << "\n" << result.output;
    EXPECT_EQ(result.exitStatus, 0) << c.command[1];
  }
  testing::FakeRunResult structure = RunOnPeople({"/d", "/fields:name", "people"});
  EXPECT_NE(structure.output.find("   4      OK"), std::string::npos) << structure.output;
  EXPECT_NE(structure.output.find("\r\nNAME        \r\n---------\r\n Ann        \r\n*Bob        \r\n"), std::string::npos)
      << structure.output;
}

// On the console, and for a record wider than the read buffer (its fields read one by one), the same.
TEST(SelectionOutput, TheDumpOnTheConsoleAndOfAVeryWideRecord) {
  FakePlatform console;
  console.characterDevice = true;
  console.AddFile("PEOPLE.DBF", People());
  std::string shown = RunFake(console, {"/do", "/fields:name", "/recno", "/last:1", "people"}).output;
  EXPECT_NE(shown.find("\r\nRecord#   NAME       \r\n------------------\r\n 5        Ed         \r\n"), std::string::npos)
      << shown;
  DbfBuilder wide = DbfBuilder().Field("LONG", 'C', 70000).Field("N", 'N', 2);
  wide.Record({std::string(69990, 'x') + "end", "1"}).Record({"short", "22"});
  FakePlatform platform;
  platform.AddFile("WIDE.DBF", wide.Build());
  std::string output = RunFake(platform, {"/do", "/dlm,", "/fields:n", "/where:long=short", "wide"}).output;
  EXPECT_NE(output.find("\r\n 22,\r\n"), std::string::npos) << output.substr(0, 200);
  EXPECT_EQ(output.find(" 1,"), std::string::npos);
}

// /last: and /recs: seek to the first record they write: a few reads of the file however large it is. A
// table that names no code page costs its first MiB more, whose texts choose one (16 reads of 64 KiB).
TEST(SelectionOutput, TheLastRecordsCostAFewReadsNotTheTable) {
  for (std::uint8_t driver : {0x03, 0x00}) {
    DbfBuilder builder = DbfBuilder().LanguageDriver(driver).Field("NAME", 'C', 100).Field("N", 'N', 6);
    for (int i = 1; i <= 40000; ++i) builder.Record({"name", std::to_string(i)});  // 4 MB
    std::vector<std::uint8_t> table = builder.Build();
    for (const std::vector<std::string>& command : {std::vector<std::string>{"/csv", "/last:10", "big"},
                                                    {"/do", "/sdf", "/recs:39990-39991", "big"},
                                                    {"/check", "/json", "/last:3", "big"}}) {
      FakePlatform platform;
      platform.AddFile("BIG.DBF", table);
      testing::FakeRunResult result = RunFake(platform, command);
      EXPECT_EQ(result.exitStatus, 0) << command[1];
      bool readsTexts = driver == 0 && command[0] != "/do";
      EXPECT_LT(platform.readCalls, readsTexts ? 12u + 17u : 12u) << command[1] << " " << int(driver);
    }
  }
  DbfBuilder builder = DbfBuilder().Field("NAME", 'C', 100).Field("N", 'N', 6);
  for (int i = 1; i <= 40000; ++i) builder.Record({"name", std::to_string(i)});
  std::vector<std::uint8_t> table = builder.Build();
  FakePlatform platform;
  platform.AddFile("BIG.DBF", table);
  EXPECT_EQ(RunFake(platform, {"/csv", "/fields:n", "/last:2", "big"}).output, "N\r\n39999\r\n40000\r\n");
}

// Visual FoxPro's null flags: a null value is blank to FIELD= and meets no comparison, whatever bytes it
// left behind; a varchar is compared by the length its last byte keeps.
TEST(SelectionOutput, ConditionsReadTheNullFlags) {
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Version(0x30)
                                        .Backlink()
                                        .Field("NAME", 'C', 4)
                                        .Field("NOTE", 'V', 6)
                                        .Field("_NullFlags", '0', 1)
                                        .FieldFlags(0, 0x02)
                                        .Record({"Ann", std::string("abcde") + '\x02', "\x02"})   // NOTE is "ab"
                                        .Record({"Bob", "abcdef", "\x01"})                        // NAME is null
                                        .Record({"", "ab", std::string(1, '\0')})
                                        .Build();
  auto names = [&](const std::string& condition) {
    FakePlatform platform;
    platform.AddFile("T.DBF", table);
    return RunFake(platform, {"/csv", "/recno", "/fields:note", condition, "t"}).output;
  };
  EXPECT_EQ(names("/where:name="), "_recno,NOTE\r\n2,abcdef\r\n3,ab\r\n");
  EXPECT_EQ(names("/where:name<>"), "_recno,NOTE\r\n1,ab\r\n");
  EXPECT_EQ(names("/where:name<Z"), "_recno,NOTE\r\n1,ab\r\n");
  EXPECT_EQ(names("/where:note=ab"), "_recno,NOTE\r\n1,ab\r\n3,ab\r\n");
}

}  // namespace
}  // namespace vorn
