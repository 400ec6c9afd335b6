// Golden tests of the record dump in its three layouts, records-only mode, wide and odd fields, and the
// console's 79-column cut.
#include "reports/record_dump.h"

#include <gtest/gtest.h>

#include "fixtures/file_builders.h"
#include "text/text.h"
#include "support/fake_run.h"
#include "support/golden.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::RunFake;

DbfBuilder PeopleTable() {
  return DbfBuilder()
      .Field("NAME", 'C', 10)
      .Field("AGE", 'N', 3)
      .Field("BORN", 'D', 8)
      .Field("OK", 'L', 1)
      .Record({"JONES", "42", "19610705", "T"})
      .Record({"  SMITH", "7", "19991231", "F"}, true);
}

std::string Dump(const std::vector<std::uint8_t>& table, const std::vector<std::string>& arguments,
                 bool console = false) {
  FakePlatform platform;
  platform.characterDevice = console;
  platform.AddFile("PEOPLE.DBF", table);
  return RunFake(platform, arguments).output;
}

// What follows the structure report: the dump's own output and the argument's closing line.
std::string AfterStructure(const std::string& output) {
  std::size_t end = output.find("Total:");
  return output.substr(output.find("\r\n", end) + 4);
}

TEST(RecordDump, TabularAfterTheStructure) {
  EXPECT_BYTES(
      "\r\n\r\nNAME          AGE   BORN       OK   "
      "\r\n---------------------------------"
      "\r\n JONES         42   19610705   T    "
      "\r\n*  SMITH        7   19991231   F    "
      "\r\n\r\n"
      "\r\n",
      AfterStructure(Dump(PeopleTable().Build(), {"/d", "people"})));
}

TEST(RecordDump, RecordsOnlyInEveryLayout) {
  struct Case { std::vector<std::string> arguments; std::string expected; };
  const Case cases[] = {
      {{"/do", "people"},
       "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF"
       "\r\nNAME          AGE   BORN       OK   "
       "\r\n---------------------------------"
       "\r\n JONES         42   19610705   T    "
       "\r\n*  SMITH        7   19991231   F    "
       "\r\n\r\n\r\n"},
      {{"/do", "/sdf", "people"},
       "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF"
       "\r\n JONES      4219610705T"
       "\r\n*  SMITH     719991231F"
       "\r\n\r\n\r\n"},
      {{"/do", "/dlm", "people"},
       "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF"
       "\r\n'JONES'  42 19610705 T "
       "\r\n'*  SMITH'   7 19991231 F "
       "\r\n\r\n\r\n"},
      {{"/DO", "/SDF", "/DLM;", "PEOPLE"},
       "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF"
       "\r\n'JONES'; 42;19610705;T;"
       "\r\n'*  SMITH';  7;19991231;F;"
       "\r\n\r\n\r\n"},
      {{"/do", "/dlm,", "people"},
       "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF"
       "\r\n'JONES', 42,19610705,T,"
       "\r\n'*  SMITH',  7,19991231,F,"
       "\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_BYTES(c.expected, Dump(PeopleTable().Build(), c.arguments));
}

TEST(RecordDump, StructureThenSdfAndDelimited) {
  EXPECT_BYTES("\r\n\r\n\r\n JONES      4219610705T\r\n*  SMITH     719991231F\r\n\r\n\r\n",
               AfterStructure(Dump(PeopleTable().Build(), {"/d", "/sdf", "people"})));
  EXPECT_BYTES("\r\n\r\n\r\n'JONES'  42 19610705 T \r\n'*  SMITH'   7 19991231 F \r\n\r\n\r\n",
               AfterStructure(Dump(PeopleTable().Build(), {"/dlm", "/d", "people"})));
}

TEST(RecordDump, LayoutOptionsWithoutDumpChangeNothing) {
  EXPECT_EQ(Dump(PeopleTable().Build(), {"/sdf", "people"}), Dump(PeopleTable().Build(), {"people"}));
}

TEST(RecordDump, EmptyTable) {
  DbfBuilder empty = DbfBuilder().Field("NAME", 'C', 10).Field("OK", 'L', 1);
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\nNAME          OK   \r\n----------------\r\n\r\n\r\n",
               Dump(empty.Build(), {"/do", "people"}));
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n\r\n\r\n", Dump(empty.Build(), {"/do", "/sdf", "people"}));
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n\r\n\r\n", Dump(empty.Build(), {"/do", "/dlm", "people"}));
}

TEST(RecordDump, NoFieldsGivesEmptyLinesBoundedByTheFile) {
  // No field descriptors, so the signature fails: the table is chosen at the questions.
  auto dumpNoFields = [](std::uint32_t recordCount, std::size_t bytesAfterHeader) {
    FakePlatform platform;
    std::vector<std::uint8_t> table = DbfBuilder().RecordCount(recordCount).RecordLength(1).Build();
    table.resize(table.size() + bytesAfterHeader, ' ');
    platform.AddFile("PEOPLE.DBF", table);
    platform.keys = {'n', 'd'};
    return RunFake(platform, {"/do", "people"}).output;
  };
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n\r\n\r\n\r\n\r\n\r\n\r\n", dumpNoFields(3, 10));
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
               dumpNoFields(4000000000u, 5));
}

TEST(RecordDump, WideCharacterFieldIsOneColumn) {
  std::string text(290, 'w');
  text += "END";
  std::vector<std::uint8_t> table = DbfBuilder().Field("MEMOTEXT", 'C', 300).Field("N", 'N', 2).Record({text, "5"}).Build();
  std::string padded = text + std::string(7, ' ');
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF"
               "\r\nMEMOTEXT" + std::string(296, ' ') + "N    "
               "\r\n" + std::string(301 + 3 + 2, '-') +
               "\r\n " + padded + "    5   "
               "\r\n\r\n\r\n",
               Dump(table, {"/do", "people"}));
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n " + padded + " 5\r\n\r\n\r\n", Dump(table, {"/do", "/sdf", "people"}));
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n'" + text + "'  5 \r\n\r\n\r\n", Dump(table, {"/do", "/dlm", "people"}));
}

TEST(RecordDump, NulEndsTheFieldText) {
  std::string code("AB  \0 ", 6);
  std::string wide = "x" + std::string(299, ' ') + '\0' + std::string(99, ' ') + "Z";  // Z hidden behind the NUL
  std::vector<std::uint8_t> table =
      DbfBuilder().Field("CODE", 'C', 6).Field("WIDE", 'C', 500).Field("N", 'N', 2).Record({code, wide, "12"}).Build();
  std::string wideText = "x" + std::string(299, ' ');
  const std::string title = "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF";
  EXPECT_BYTES(title + "\r\n AB  " + wideText + "12\r\n\r\n\r\n", Dump(table, {"/do", "/sdf", "people"}));
  // The blanks added stay (column width - span), so the rest of the line moves left.
  EXPECT_BYTES(title + "\r\nCODE      WIDE" + std::string(499, ' ') + "N    \r\n" + std::string(7 + 3 + 500 + 3 + 2, '-') +
                   "\r\n AB     " + wideText + "   " + "12   \r\n\r\n\r\n",
               Dump(table, {"/do", "people"}));
  EXPECT_BYTES(title + "\r\n'AB' 'x' 12 \r\n\r\n\r\n", Dump(table, {"/do", "/dlm", "people"}));
}

TEST(RecordDump, DelimitedTrimsEveryShapeOfField) {
  // Each text in fields of several widths, once in a record without a NUL and once in a record with one in
  // another field, which has every field looked at for a NUL: both must trim as the text rules do.
  const std::string texts[] = {"", " ", "a", " a", "a ", "\ta\t", "  two words  ", "x       y", std::string(20, ' ') + "z",
                               "exactly sixteen!", "eight   eight   ", "\t \t"};
  for (unsigned width : {1u, 7u, 8u, 9u, 16u, 17u, 33u}) {
    for (const std::string& text : texts) {
      DbfBuilder builder = DbfBuilder().Field("N", 'N', 1).Field("TEXT", 'C', width).Field("TAIL", 'N', 2);
      std::vector<std::uint8_t> table = builder.Record({"1", text, "2"}).Record({"3", text, std::string(" \0", 2)}).Build();
      std::string stored = text.substr(0, width);
      std::string expected = "'" + TrimLeft(TrimRight(stored + std::string(width - stored.size(), ' '))) + "'";
      std::string label = std::to_string(width) + " [" + text + "]";
      EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n 1 " + expected + "  2 \r\n 3 " + expected + "   \r\n\r\n\r\n",
                   Dump(table, {"/do", "/dlm", "people"}))
          << label;
    }
  }
}

TEST(RecordDump, TypesAreComparedExactly) {
  std::vector<std::uint8_t> table =
      DbfBuilder().Field("LOWER", 'c', 3).Field("BLANKS", 'C', 4).Field("TAB", 'C', 5).Record({" ab", "", "\tx\t "}).Build();
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n  ab|''|'x\t'|\r\n\r\n\r\n", Dump(table, {"/do", "/dlm|", "people"}));
}

TEST(RecordDump, NameLongerThanItsField) {
  std::vector<std::uint8_t> table = DbfBuilder().Field("ACTIVE", 'L', 1).Field("X", 'L', 1).Record({"T", "F"}).Build();
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\nACTIVE   X   \r\n----------\r\n T       F   \r\n\r\n\r\n",
               Dump(table, {"/do", "people"}));
}

TEST(RecordDump, ManyFieldsStayInConstantPieces) {
  DbfBuilder builder;
  for (int i = 0; i < 1025; ++i) builder.Field("F" + std::to_string(i), 'C', 63);
  std::vector<std::string> values(1025, std::string(63, 'v'));
  std::vector<std::uint8_t> table = builder.Record(values).Build();
  std::string output = Dump(table, {"/do", "people"});
  std::size_t dashes = output.find(std::string(67648, '-'));
  ASSERT_NE(dashes, std::string::npos);
  EXPECT_EQ(output[dashes + 67648], '\r');
  std::string sdf = Dump(table, {"/do", "/sdf", "people"});
  EXPECT_NE(sdf.find("\r\n " + std::string(1025 * 63, 'v') + "\r\n"), std::string::npos);
}

TEST(RecordDump, RecordsWiderThanTheReadBufferAreReadFieldByField) {
  // 80,004 bytes a record: more than the read buffer holds, so each field is read on its own, a NUL and the
  // trimming included, and the second record starts exactly where the first ended.
  constexpr std::size_t kWide = 40000;
  std::string first = "  " + std::string(kWide - 10, 'a') + "  ";
  std::string nulled = std::string("b\0hidden", 8);
  std::vector<std::uint8_t> table = DbfBuilder()
                                        .Field("A", 'C', kWide)
                                        .Field("B", 'C', kWide)
                                        .Field("C", 'N', 3)
                                        .Record({first, nulled, "1"})
                                        .Record({"x", "y", "22"}, true)
                                        .Build();
  const std::string title = "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF";
  const std::string blanks(kWide - 1, ' ');
  EXPECT_BYTES(title + "\r\n " + first + std::string(6, ' ') + "b" + "  1" + "\r\n*x" + blanks + "y" + blanks + " 22\r\n\r\n\r\n",
               Dump(table, {"/do", "/sdf", "people"}));
  EXPECT_BYTES(title + "\r\n'" + std::string(kWide - 10, 'a') + "' 'b'   1 \r\n'*x' 'y'  22 \r\n\r\n\r\n",
               Dump(table, {"/do", "/dlm", "people"}));
  // Columns of kWide + 4 (the flag), kWide + 3 and 6.
  std::string heading = "\r\nA" + std::string(kWide + 3, ' ') + "B" + std::string(kWide + 2, ' ') + "C     ";
  EXPECT_BYTES(title + heading + "\r\n" + std::string(2 * kWide + 10, '-') + "\r\n " + first + std::string(6, ' ') + "   " +
                   "b   " + "  1   " + "\r\n*x" + blanks + "   y" + blanks + "    22   \r\n\r\n\r\n",
               Dump(table, {"/do", "people"}));
}

TEST(RecordDump, FieldWiderThanAnOutputRoomIsWrittenWhole) {
  // 65,535 bytes a field, more than one room of the output buffer holds in any layout.
  std::string value = "  " + std::string(65530, 'w') + "z";
  std::vector<std::uint8_t> table = DbfBuilder().Field("W", 'C', 65535).Field("N", 'N', 2).Record({value, "7"}).Build();
  const std::string title = "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF";
  std::string stored = value + std::string(2, ' ');
  EXPECT_BYTES(title + "\r\n " + stored + " 7\r\n\r\n\r\n", Dump(table, {"/do", "/sdf", "people"}));
  EXPECT_BYTES(title + "\r\n'" + std::string(65530, 'w') + "z'  7 \r\n\r\n\r\n", Dump(table, {"/do", "/dlm", "people"}));
  EXPECT_BYTES(title + "\r\nW" + std::string(65538, ' ') + "N    \r\n" + std::string(65539 + 2, '-') + "\r\n " + stored +
                   "    7   \r\n\r\n\r\n",
               Dump(table, {"/do", "people"}));
}

TEST(RecordDump, RecordLengthIsNeverConsulted) {
  std::vector<std::uint8_t> table = PeopleTable().RecordLength(99).Build();
  EXPECT_EQ(Dump(table, {"/do", "/sdf", "people"}), Dump(PeopleTable().Build(), {"/do", "/sdf", "people"}));
}

TEST(RecordDump, ConsoleShowsTheFirst79Characters) {
  DbfBuilder builder = DbfBuilder().Field("A", 'C', 50).Field("B", 'C', 50).Record({std::string(50, 'a'), std::string(50, 'b')});
  const std::string title = "\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF";
  const std::string heading = "\r\nA" + std::string(53, ' ') + "B" + std::string(52, ' ');
  EXPECT_BYTES(title + heading.substr(0, 81) + "\r\n" + std::string(79, '-') + "\r\n " + std::string(50, 'a') + "   " +
                   std::string(25, 'b') + "\r\n\r\n\r\n",
               Dump(builder.Build(), {"/do", "people"}, true));
  EXPECT_BYTES(title + heading + "\r\n" + std::string(104, '-') + "\r\n " + std::string(50, 'a') + "   " +
                   std::string(50, 'b') + "   \r\n\r\n\r\n",
               Dump(builder.Build(), {"/do", "people"}));
}

TEST(RecordDump, ConsoleCutsCharactersNotBytes) {
  // 100 stored u-umlauts of code page 850, two bytes each in UTF-8: the console keeps 79 characters, the
  // flag and 78 letters, and a file gets the stored bytes.
  std::vector<std::uint8_t> table =
      DbfBuilder().LanguageDriver(0x02).Field("N\x81", 'C', 100).Record({std::string(100, '\x81')}).Build();
  std::string uUmlaut = "\xC3\xBC";
  std::string letters;
  for (int i = 0; i < 78; ++i) letters += uUmlaut;
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n " + letters + "\r\n\r\n\r\n",
               Dump(table, {"/do", "/sdf", "people"}, true));
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\nN" + uUmlaut + std::string(77, ' ') + "\r\n" +
                   std::string(79, '-') + "\r\n " + letters + "\r\n\r\n\r\n",
               Dump(table, {"/do", "people"}, true));
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: PEOPLE.DBF\r\n " + std::string(100, '\x81') + "\r\n\r\n\r\n",
               Dump(table, {"/do", "/sdf", "people"}));
}

TEST(RecordDump, TableThatCannotBeOpenedAgainIsToldOnce) {
  FakePlatform platform;
  platform.AddFile("PEOPLE.DBF", PeopleTable().Build());
  platform.opensAllowed = 1;
  EXPECT_BYTES(
      "\r\nDBF file name     : PEOPLE.DBF"
      "\r\nLast Update       : 03/15/90"
      "\r\nNumber of Records : 2"
      "\r\n"
      "\r\nField #   Name         Type       Width  Dec"
      "\r\n--------------------------------------------"
      "\r\n   1      NAME         Character     10    "
      "\r\n   2      AGE          Numeric        3   0"
      "\r\n   3      BORN         Date           8    "
      "\r\n   4      OK           Logical        1    "
      "\r\n--------------------------------------------"
      "\r\n   Total:                            22\r\n"
      "\r\n"
      "\r\n\r\nError opening PEOPLE.DBF.  Records not written.\r\n"
      "\r\n",
      RunFake(platform, {"/d", "people"}).output);
}

TEST(RecordDump, RecordsOnlyPagesFromTheFirstRecordLine) {
  // The discarded structure report neither counts nor prompts: four breaks open the dump, so the first
  // prompt follows record 20, as if nothing had come before.
  DbfBuilder builder = DbfBuilder().Field("REC", 'C', 3);
  for (int i = 1; i <= 30; ++i) builder.Record({std::to_string(100 + i)});
  FakePlatform platform;
  platform.characterDevice = true;
  platform.AddFile("PEOPLE.DBF", builder.Build());
  std::string output = RunFake(platform, {"/p", "/do", "/sdf", "people"}).output;
  ASSERT_EQ(platform.keyWaitsAt.size(), 1u);
  EXPECT_TRUE(output.substr(0, platform.keyWaitsAt[0]).ends_with(" 120\r\n-- More --")) << output;
}

TEST(RecordDump, ReadsThroughTheBufferNotPerField) {
  DbfBuilder builder = PeopleTable();
  for (int i = 0; i < 3000; ++i) builder.Record({"NAME" + std::to_string(i), "1", "20000101", "T"});
  FakePlatform platform;
  platform.AddFile("PEOPLE.DBF", builder.Build());
  RunFake(platform, {"/do", "people"});
  EXPECT_LT(platform.readCalls, 20u);
  EXPECT_EQ(platform.openHandles, 0);
}

}  // namespace
}  // namespace vorn
