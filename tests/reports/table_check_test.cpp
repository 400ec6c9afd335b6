// The table check on dirty tables built here: each kind of invalid value at a known record, in dBASE III,
// FoxPro and Visual FoxPro tables, memos that cannot be read and one file missing; the report for people
// and the JSON Lines for programs, and the exit status that tells a script whether anything was found.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"
#include "support/golden.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using fixtures::LittleEndianText;
using testing::FakePlatform;
using testing::RunFake;
using namespace std::literals;

// A dBASE III table with a memo file: record 3 has a deletion flag of "x", record 4 an end mark in its
// name and a memo past the memo file's end, record 5 is deleted (and would be invalid everywhere).
std::vector<std::uint8_t> DirtyTable() {
  DbfBuilder builder = DbfBuilder()
                           .Version(0x83)
                           .Field("NAME", 'C', 8)
                           .Field("AMOUNT", 'N', 8, 2)
                           .Field("SINCE", 'D', 8)
                           .Field("OK", 'L', 1)
                           .Field("NOTES", 'M', 10)
                           .Record({"Ann", "12.50", "20240229", "T", "1"})
                           .Record({"Bob", "*****", "20230229", "X", "2"})
                           .Record({"", "1,5", "       0", "?", ""})
                           .Record({"Cy\x1A", "1.E+3", "00000000", " ", "7"})
                           .Record({"Dee", ".", "2024", "Z", ""}, /*deleted=*/true)
                           .Record({"Eve", "-3", "19991231", "n", ""});
  constexpr std::size_t kRecordSize = 36;
  return builder.WithByte(builder.RecordsOffset() + 2 * kRecordSize, 'x').Build();
}

testing::FakeRunResult CheckDirty(const std::vector<std::string>& command) {
  FakePlatform platform;
  platform.AddFile("DIRTY.DBF", DirtyTable());
  platform.AddFile("DIRTY.DBT", fixtures::BuildDbtMemos({"first memo", "bad\0text"s}));
  return RunFake(platform, command);
}

TEST(TableCheck, ReportsEachFieldsFaultsAndFacts) {
  testing::FakeRunResult result = CheckDirty({"/check", "dirty"});
  EXPECT_BYTES(
      "\r\nTable             : DIRTY.DBF"
      "\r\nRecords           : 6 counted by the header, 6 in the file"
      "\r\nLive, deleted     : 5 live, 1 deleted"
      "\r\nDeletion flags    : 1 neither blank nor * (first: record 3)"
      "\r\nEnd marks (0x1A)  : 1 inside the records (first: record 4)"
      "\r\nMemos not read    : 1 (first: record 4)"
      "\r\n"
      "\r\nField      T  Width Dec     Filled      Blank       Null    Invalid   Distinct"
      "\r\n---------- - ------ --- ---------- ---------- ---------- ---------- ----------"
      "\r\nNAME       C      8   0          4          1          0          0          4"
      "\r\n           longest: 3 characters, 3 bytes"
      "\r\nAMOUNT     N      8   2          2          0          0          3          2"
      "\r\n           digits: 2 before the point, 1 after"
      "\r\n           from -3 to 12.50"
      "\r\n           invalid: 1 overflow (*), 1 comma decimal, 1 exponent"
      "\r\n           record 2: \"   *****\""
      "\r\n           record 3: \"     1,5\""
      "\r\n           record 4: \"   1.E+3\""
      "\r\nSINCE      D      8   0          2          1          0          2          2"
      "\r\n           from 1999-12-31 to 2024-02-29"
      "\r\n           invalid: 1 not eight digits, 1 not a calendar date"
      "\r\n           record 2: \"20230229\""
      "\r\n           record 3: \"       0\""
      "\r\nOK         L      1   0          3          1          0          1          3"
      "\r\n           true 1, false 1, unknown 1"
      "\r\n           invalid: 1 not a logical letter"
      "\r\n           record 2: \"X\""
      "\r\nNOTES      M     10   0          2          2          0          1          1"
      "\r\n           longest: 10 characters, 10 bytes"
      "\r\n           invalid: 1 NUL inside"
      "\r\n           record 2: \"bad\\x00text\""
      "\r\n",
      result.output);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.exitStatus, 2);
}

TEST(TableCheck, JsonLinesWithTheMembersOfEachType) {
  testing::FakeRunResult result = CheckDirty({"/check", "/json", "dirty"});
  EXPECT_BYTES(
      "{\"table\":\"DIRTY.DBF\",\"records\":6,\"recordsInFile\":6,\"live\":5,\"deleted\":1,\"otherFlags\":1,"
      "\"endMarks\":1,\"memoProblems\":1,\"notes\":[]}\n"
      "{\"table\":\"DIRTY.DBF\",\"field\":\"NAME\",\"type\":\"C\",\"width\":8,\"decimals\":0,\"filled\":4,\"blank\":1,"
      "\"null\":0,\"invalid\":0,\"invalidKinds\":{\"undefinedBytes\":0,\"nul\":0},\"firstInvalid\":[],"
      "\"longestChars\":3,\"longestBytes\":3,\"distinct\":4}\n"
      "{\"table\":\"DIRTY.DBF\",\"field\":\"AMOUNT\",\"type\":\"N\",\"width\":8,\"decimals\":2,\"filled\":2,\"blank\":0,"
      "\"null\":0,\"invalid\":3,\"invalidKinds\":{\"overflow\":1,\"comma\":1,\"exponent\":1,\"bare\":0,\"text\":0,"
      "\"nul\":0},\"firstInvalid\":[2,3,4],\"digits\":2,\"decimalsUsed\":1,\"minimum\":-3,\"maximum\":12.50,"
      "\"distinct\":2}\n"
      "{\"table\":\"DIRTY.DBF\",\"field\":\"SINCE\",\"type\":\"D\",\"width\":8,\"decimals\":0,\"filled\":2,\"blank\":1,"
      "\"null\":0,\"invalid\":2,\"invalidKinds\":{\"notEightDigits\":1,\"notADate\":1},\"firstInvalid\":[2,3],"
      "\"minimum\":\"1999-12-31\",\"maximum\":\"2024-02-29\",\"distinct\":2}\n"
      "{\"table\":\"DIRTY.DBF\",\"field\":\"OK\",\"type\":\"L\",\"width\":1,\"decimals\":0,\"filled\":3,\"blank\":1,"
      "\"null\":0,\"invalid\":1,\"invalidKinds\":{\"badLetter\":1},\"firstInvalid\":[2],\"true\":1,\"false\":1,"
      "\"unknown\":1,\"distinct\":3}\n"
      "{\"table\":\"DIRTY.DBF\",\"field\":\"NOTES\",\"type\":\"M\",\"width\":10,\"decimals\":0,\"filled\":2,\"blank\":2,"
      "\"null\":0,\"invalid\":1,\"invalidKinds\":{\"undefinedBytes\":0,\"nul\":1},\"firstInvalid\":[2],"
      "\"longestChars\":10,\"longestBytes\":10,\"distinct\":1}\n",
      result.output);
  EXPECT_EQ(result.exitStatus, 2);
}

std::string DoubleBytes(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return LittleEndianText(bits, 8);
}

// Visual FoxPro's binary fields and its null flags: integers, currency and doubles compared as numbers, a
// date-time past the year 9999 invalid, a null counted as null and in no other figure.
TEST(TableCheck, VisualFoxProBinaryFieldsAndNulls) {
  auto dateTime = [](std::uint32_t day, std::uint32_t milliseconds) {
    return LittleEndianText(day, 4) + LittleEndianText(milliseconds, 4);
  };
  std::vector<std::uint8_t> table =
      DbfBuilder()
          .Version(0x30)
          .Backlink()
          .Field("ID", 'I', 4)
          .Field("WHEN", 'T', 8)
          .Field("PRICE", 'Y', 8)
          .Field("RATE", 'B', 8)
          .Field("NAME", 'C', 6)
          .Field("_NullFlags", '0', 1)
          .FieldFlags(4, 0x02)
          .Record({LittleEndianText(5, 4), dateTime(2460311, 3600000), LittleEndianText(123400, 8), DoubleBytes(0.5),
                   "Ann", "\x00"s})
          .Record({LittleEndianText(static_cast<std::uint32_t>(-7), 4), dateTime(9000000, 0),
                   LittleEndianText(static_cast<std::uint64_t>(-10000), 8), DoubleBytes(2.25), "", "\x01"s})
          .Record({LittleEndianText(0, 4), dateTime(0, 0), LittleEndianText(0, 8), DoubleBytes(3), "Bo", "\x00"s})
          .Build();
  FakePlatform platform;
  platform.AddFile("VFP.DBF", table);
  testing::FakeRunResult result = RunFake(platform, {"/check", "/json", "vfp"});
  std::string fields = result.output.substr(result.output.find('\n') + 1);
  EXPECT_BYTES(
      "{\"table\":\"VFP.DBF\",\"field\":\"ID\",\"type\":\"I\",\"width\":4,\"decimals\":0,\"filled\":3,\"blank\":0,"
      "\"null\":0,\"invalid\":0,\"invalidKinds\":{},\"firstInvalid\":[],\"minimum\":-7,\"maximum\":5,\"distinct\":3}\n"
      "{\"table\":\"VFP.DBF\",\"field\":\"WHEN\",\"type\":\"T\",\"width\":8,\"decimals\":0,\"filled\":1,\"blank\":1,"
      "\"null\":0,\"invalid\":1,\"invalidKinds\":{\"outsideCalendar\":1},\"firstInvalid\":[2],"
      "\"minimum\":\"2024-01-01 01:00:00\",\"maximum\":\"2024-01-01 01:00:00\",\"distinct\":1}\n"
      "{\"table\":\"VFP.DBF\",\"field\":\"PRICE\",\"type\":\"Y\",\"width\":8,\"decimals\":0,\"filled\":3,\"blank\":0,"
      "\"null\":0,\"invalid\":0,\"invalidKinds\":{},\"firstInvalid\":[],\"minimum\":-1.0000,\"maximum\":12.3400,"
      "\"distinct\":3}\n"
      "{\"table\":\"VFP.DBF\",\"field\":\"RATE\",\"type\":\"B\",\"width\":8,\"decimals\":0,\"filled\":3,\"blank\":0,"
      "\"null\":0,\"invalid\":0,\"invalidKinds\":{},\"firstInvalid\":[],\"minimum\":0.5,\"maximum\":3,\"distinct\":3}\n"
      "{\"table\":\"VFP.DBF\",\"field\":\"NAME\",\"type\":\"C\",\"width\":6,\"decimals\":0,\"filled\":2,\"blank\":0,"
      "\"null\":1,\"invalid\":0,\"invalidKinds\":{\"undefinedBytes\":0,\"nul\":0},\"firstInvalid\":[],"
      "\"longestChars\":3,\"longestBytes\":3,\"distinct\":2}\n",
      fields);
  EXPECT_EQ(result.exitStatus, 2);  // the date-time past 9999
}

// Several files: a clean table, a FoxPro table whose memo file is missing (a note), a file that is no table
// (told on standard error); the exit status says whether anything was found.
TEST(TableCheck, NotesAndTheExitStatusOverSeveralFiles) {
  std::vector<std::uint8_t> clean = DbfBuilder().Field("N", 'N', 3).Record({"1"}).Record({"2"}, true).Build();
  std::vector<std::uint8_t> fox =
      DbfBuilder().Version(0xF5).Field("NOTES", 'M', 10).Record({"8"}).Build();
  auto run = [&](const std::vector<std::string>& command) {
    FakePlatform platform;
    platform.AddFile("CLEAN.DBF", clean);
    platform.AddFile("FOX.DBF", fox);
    platform.AddFile("README.TXT", testing::AsBytes("not a table"));
    return RunFake(platform, command);
  };
  testing::FakeRunResult alone = run({"/check", "/json", "clean"});
  EXPECT_EQ(alone.exitStatus, 0);
  EXPECT_NE(alone.output.find("\"live\":1,\"deleted\":1,"), std::string::npos) << alone.output;
  EXPECT_NE(alone.output.find("\"filled\":1,"), std::string::npos) << alone.output;  // the deleted one left out
  testing::FakeRunResult withDeleted = run({"/check", "/json", "/del", "clean"});
  EXPECT_NE(withDeleted.output.find("\"filled\":2,"), std::string::npos) << withDeleted.output;
  EXPECT_NE(withDeleted.output.find("\"minimum\":1,\"maximum\":2,"), std::string::npos) << withDeleted.output;

  testing::FakeRunResult all = run({"/check", "clean", "fox", "readme.txt"});
  EXPECT_EQ(all.exitStatus, 2);
  EXPECT_NE(all.output.find("0 inside the records\r\nMemos not read    : 0\r\n\r\nField"), std::string::npos) << all.output;
  EXPECT_NE(all.output.find("\r\n\r\nTable             : FOX.DBF\r\n"), std::string::npos) << all.output;
  EXPECT_NE(all.output.find("\r\n\r\nNote: no memo file FOX.FPT beside it.\r\n"), std::string::npos) << all.output;
  EXPECT_EQ(all.error, "vorn: README.TXT: not a table, skipped\n");
  testing::FakeRunResult json = run({"/json", "/check", "fox"});
  EXPECT_NE(json.output.find("\"notes\":[\"no memo file FOX.FPT beside it.\"]}"), std::string::npos) << json.output;
}

// Between /check, the exports and the dumps the later option wins; /json with /check gives its JSON Lines.
TEST(TableCheck, TheLaterOfCheckExportsAndDumpsWins) {
  std::vector<std::uint8_t> table = DbfBuilder().Field("N", 'N', 3).Record({"1"}).Build();
  auto run = [&](const std::vector<std::string>& command) {
    FakePlatform platform;
    platform.AddFile("T.DBF", table);
    return RunFake(platform, command).output;
  };
  EXPECT_EQ(run({"/check", "/csv", "t"}), "N\r\n1\r\n");
  EXPECT_EQ(run({"/csv", "/check", "t"}).substr(0, 22), "\r\nTable             : ");
  EXPECT_EQ(run({"/check", "/json", "t"}).substr(0, 10), "{\"table\":\"");
  EXPECT_EQ(run({"/json", "/check", "t"}).substr(0, 10), "{\"table\":\"");
  EXPECT_EQ(run({"/check", "/do", "/sdf", "t"}), run({"/do", "/sdf", "t"}));
}

// Texts by their code page: characters counted as the code page reads them, a byte it does not define (or
// invalid UTF-8) and a NUL inside a text invalid, NULs after a text padding; before and after the word
// steps of the scan.
TEST(TableCheck, TextsByTheirCodePage) {
  auto member = [](const std::string& line, const std::string& name) {
    std::size_t at = line.find("\"" + name + "\":");
    return at == std::string::npos ? std::string("?") : line.substr(at, line.find_first_of(",}", at) - at);
  };
  auto fieldLine = [](const std::string& output) {
    std::size_t second = output.find('\n') + 1;
    return output.substr(second, output.find('\n', second) - second);
  };
  struct Case { std::vector<std::string> values; const char* cpg; const char* longest; const char* kinds; };
  const Case cases[] = {
      {{"caf\xE9", "na\xEFve caf\xE9s"}, nullptr, "\"longestChars\":11 \"longestBytes\":11", "\"undefinedBytes\":0,\"nul\":0"},
      {{"ab\x81", "x", "long text\x81"}, nullptr, "\"longestChars\":1 \"longestBytes\":1", "\"undefinedBytes\":2,\"nul\":0"},
      {{"a\0b"s, "pad\0\0\0"s, "long text \0 x"s}, nullptr, "\"longestChars\":3 \"longestBytes\":3", "\"undefinedBytes\":0,\"nul\":2"},
      {{"caf\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC"}, "UTF-8", "\"longestChars\":4 \"longestBytes\":6", "\"undefinedBytes\":0,\"nul\":0"},
      {{"caf\xC3", "ok", "twelve bytes\xE9"}, "UTF-8", "\"longestChars\":2 \"longestBytes\":2", "\"undefinedBytes\":2,\"nul\":0"},
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    // Windows defines every byte of 1252 (0x81 is U+0081); iconv leaves five undefined.
    if (c.cpg == nullptr && std::string_view(c.kinds) != "\"undefinedBytes\":0,\"nul\":0" &&
        std::string_view(c.kinds).find("\"nul\":0") != std::string_view::npos)
      continue;
#endif
    DbfBuilder builder = DbfBuilder().LanguageDriver(0x03).Field("NAME", 'C', 14);  // Windows ANSI, 1252
    for (const std::string& value : c.values) builder.Record({value});
    FakePlatform platform;
    platform.AddFile("T.DBF", builder.Build());
    if (c.cpg != nullptr) platform.AddFile("T.CPG", testing::AsBytes(c.cpg));
    std::string line = fieldLine(RunFake(platform, {"/check", "/json", "t"}).output);
    EXPECT_EQ(member(line, "longestChars") + " " + member(line, "longestBytes"), c.longest) << line;
    std::size_t kinds = line.find("\"invalidKinds\":{") + 16;
    EXPECT_EQ(line.substr(kinds, line.find('}', kinds) - kinds), c.kinds) << line;
  }
}

// A double's range holds finite values only: JSON has no word for infinity or NaN.
TEST(TableCheck, InfinitiesAndNaNStayOutOfARange) {
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Version(0x30)
                                        .Backlink()
                                        .Field("RATE", 'B', 8)
                                        .Record({DoubleBytes(HUGE_VAL)})
                                        .Record({DoubleBytes(1.5)})
                                        .Record({DoubleBytes(-HUGE_VAL)})
                                        .Record({DoubleBytes(std::nan(""))})
                                        .Build();
  FakePlatform platform;
  platform.AddFile("T.DBF", table);
  std::string output = RunFake(platform, {"/check", "/json", "t"}).output;
  EXPECT_NE(output.find("\"filled\":4,"), std::string::npos) << output;
  EXPECT_NE(output.find("\"minimum\":1.5,\"maximum\":1.5,"), std::string::npos) << output;
}

// A range widens downwards and upwards at any record, and a value inside it changes nothing: dates, short
// numbers and a number too wide for the one-register reader.
TEST(TableCheck, RangesWidenEitherWay) {
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Version(0x03)
                                        .Field("SINCE", 'D', 8)
                                        .Field("AMOUNT", 'N', 8, 2)
                                        .Field("LONG", 'N', 20, 2)
                                        .Record({"20200101", "5.00", "5.00"})
                                        .Record({"20100101", "-2.50", "-2.50"})
                                        .Record({"20300101", "17.25", "17.25"})
                                        .Record({"20200601", "3", "3"})
                                        .Build();
  FakePlatform platform;
  platform.AddFile("T.DBF", table);
  std::string output = RunFake(platform, {"/check", "/json", "t"}).output;
  EXPECT_NE(output.find("\"minimum\":\"2010-01-01\",\"maximum\":\"2030-01-01\","), std::string::npos) << output;
  for (const char* field : {"AMOUNT", "LONG"}) {
    std::size_t line = output.find("\"field\":\""s + field + "\"");
    ASSERT_NE(line, std::string::npos) << output;
    std::string findings = output.substr(line, output.find('\n', line) - line);
    EXPECT_NE(findings.find("\"minimum\":-2.50,\"maximum\":17.25,"), std::string::npos) << findings;
  }
}

// On the console the report pages with /p and is cut to the line, as every report is.
TEST(TableCheck, PagedAndCutOnTheConsole) {
  DbfBuilder builder = DbfBuilder();
  for (int i = 0; i < 12; ++i) builder.Field("F" + std::to_string(i), 'N', 3);
  builder.Record(std::vector<std::string>(12, "1"));
  FakePlatform platform;
  platform.characterDevice = true;
  platform.terminalSize = {0, 40};  // lines of 39 columns, pages of 23 lines
  platform.AddFile("T.DBF", builder.Build());
  std::string output = RunFake(platform, {"/p", "/check", "t"}).output;
  ASSERT_EQ(platform.keyWaitsAt.size(), 1u) << output;
  EXPECT_TRUE(output.substr(0, platform.keyWaitsAt[0]).ends_with("\r\n-- More --")) << output;
  EXPECT_NE(output.find("\r\nField      T  Width Dec     Filled     \r\n"), std::string::npos) << output;
}

// The output of `command` over T.DBF on a machine of `processors`; `opens` gets how many files it opened.
std::string CheckOn(unsigned processors, const std::vector<std::uint8_t>& table, const std::vector<std::string>& command,
                    std::size_t& opens) {
  FakePlatform platform;
  platform.processors = processors;
  platform.AddFile("T.DBF", table);
  std::string output = RunFake(platform, command).output;
  opens = platform.openCalls;
  return output;
}

// A large table is read in parts at once where processors allow: the findings are the same to the byte,
// the invalid values' first records, ranges and distinct counts included, wherever the parts are cut.
TEST(TableCheck, ReadInPartsAtOnceTheFindingsAreTheSame) {
  DbfBuilder builder = DbfBuilder().Field("NAME", 'C', 200).Field("AMOUNT", 'N', 10, 2).Field("SINCE", 'D', 8).Field("OK", 'L', 1);
  constexpr int kRecords = 40000;  // of 220 bytes: 8.8 MB, past the size that pays for threads
  for (int i = 0; i < kRecords; ++i) {
    std::string amount = i % 9973 == 5 ? "*****" : i % 4999 == 1 ? "1,5" : std::to_string(i % 7777) + ".25";
    std::string since = i % 7919 == 3 ? "20230229" : "20" + std::to_string(10 + i % 15) + "0101";
    builder.Record({"name " + std::to_string(i % 1500), amount, since, i % 3 == 0 ? "T" : "f"}, i % 1000 == 7);
  }
  std::vector<std::uint8_t> table = builder.Build();
  for (const std::vector<std::string>& command : {std::vector<std::string>{"/check", "t"}, {"/check", "/json", "/del", "t"}}) {
    std::size_t alone = 0, inParts = 0;
    std::string one = CheckOn(1, table, command, alone);
    EXPECT_EQ(CheckOn(5, table, command, inParts), one);
    EXPECT_EQ(inParts, alone + 3);  // three helpers, each with a reader of its own
    EXPECT_TRUE(one.find("comma decimal") != std::string::npos || one.find("\"comma\":9,") != std::string::npos) << one;
  }
}

// However wide the table, the check stays within its memory: helpers that read runs of records keep the
// findings of every field each, so a wider table has its fields cut in groups instead, each helper reading
// every record for its own group's findings (a reader more each), and the widest has fewer helpers or none.
TEST(TableCheck, WideTablesAreReadByGroupsOfFieldsWithinTheMemory) {
  struct Case {
    int fields;
    std::size_t helpers;
    bool byFields;
  };
  for (Case c : {Case{50, 3, false}, Case{150, 3, true}, Case{255, 1, true}, Case{300, 0, false}}) {
    DbfBuilder builder;
    for (int f = 0; f < c.fields; ++f) builder.Field("F" + std::to_string(f), 'C', 10);
    std::vector<std::string> values(static_cast<std::size_t>(c.fields), "value");
    int records = (9 << 20) / (c.fields * 10 + 1);  // past the 8 MiB that pays for threads
    for (int i = 0; i < records; ++i) builder.Record(values);
    std::vector<std::uint8_t> table = builder.Build();
    FakePlatform platform;
    platform.processors = 5;
    platform.AddFile("T.DBF", table);
    RunFake(platform, {"/check", "t"});
    // The table's own reader, the check's, and one for each helper.
    EXPECT_EQ(platform.openCalls, 2 + c.helpers) << c.fields;
    // Reads of 64 KiB: the table once, or once for each part reading all of it.
    std::size_t tableReads = table.size() / (64 << 10);
    std::size_t readings = c.byFields ? 1 + c.helpers : 1;
    EXPECT_GE(platform.readCalls, readings * tableReads) << c.fields;
    EXPECT_LT(platform.readCalls, (readings + 1) * tableReads) << c.fields;
  }
}

// Read by groups of fields at once, the findings are the same to the byte: each group's own, and the
// table's, whichever group finds a record's end mark or a deleted record first.
TEST(TableCheck, ReadByGroupsOfFieldsTheFindingsAreTheSame) {
  constexpr int kFields = 150;
  DbfBuilder builder;
  for (int f = 0; f < kFields; ++f) {
    switch (f % 4) {
      case 0: builder.Field("T" + std::to_string(f), 'C', 12); break;
      case 1: builder.Field("N" + std::to_string(f), 'N', 9, 2); break;
      case 2: builder.Field("D" + std::to_string(f), 'D', 8); break;
      default: builder.Field("L" + std::to_string(f), 'L', 1); break;
    }
  }
  constexpr int kRecords = 12000;  // of 826 bytes: past the 8 MiB that pays for threads
  for (int i = 0; i < kRecords; ++i) {
    std::vector<std::string> values;
    for (int f = 0; f < kFields; ++f) {
      int v = (i * 31 + f * 17) % 9001;
      switch (f % 4) {
        case 0: values.push_back("text " + std::to_string(v % (50 + f))); break;
        case 1: values.push_back(v % 4001 == f ? "1,5" : std::to_string(v % (100 + f)) + ".5"); break;
        case 2: values.push_back(v % 5003 == f ? "20230229" : "20" + std::to_string(10 + v % 15) + "0301"); break;
        default: values.push_back(v % 3 == 0 ? "T" : v % 3 == 1 ? "f" : "?"); break;
      }
    }
    // An end mark in the last group's field early, in the first group's later.
    if (i == 700) values[kFields - 2].back() = '\x1A';
    if (i == 9000) values[0].back() = '\x1A';
    builder.Record(values, i % 997 == 3);
  }
  std::vector<std::uint8_t> table = builder.Build();
  ASSERT_GT(table.size(), std::size_t{8} << 20);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"/check", "t"}, {"/check", "/json", "/del", "t"}}) {
    std::size_t alone = 0, inParts = 0;
    std::string one = CheckOn(1, table, command, alone);
    EXPECT_EQ(CheckOn(5, table, command, inParts), one);
    EXPECT_EQ(inParts, alone + 3);
  }
  std::size_t opens = 0;
  EXPECT_NE(CheckOn(5, table, {"/check", "t"}, opens).find("2 inside the records (first: record 701)"), std::string::npos);
}

}  // namespace
}  // namespace vorn
