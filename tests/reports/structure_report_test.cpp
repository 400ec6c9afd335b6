// Golden tests of the structure report: the classic example table, and the edge cases of dates, counts,
// types, names and widths.
#include "reports/structure_report.h"

#include <gtest/gtest.h>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"
#include "support/golden.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::RunFake;

// Tables that fail the signature test are reported by answering "n" and "d" at the questions.
std::string Report(const std::vector<std::uint8_t>& table, std::vector<std::string> arguments = {"test"}) {
  FakePlatform platform;
  platform.AddFile("TEST.DBF", table);
  platform.keys = {'n', 'd'};
  return RunFake(platform, arguments).output;
}

// Returns the builder, not the bytes, so a test can override one header value, such as the date or
// the record count, before it calls Build.
DbfBuilder ExampleTable() {
  return DbfBuilder()
      .Updated(0x5A, 3, 15)
      .Field("NAME", 'C', 20)
      .Field("AMOUNT", 'N', 10, 2)
      .Field("PAID", 'L', 1)
      .Field("DUE", 'D', 8)
      .Field("NOTES", 'M', 10)
      .RecordCount(300);
}

TEST(StructureReport, ExampleTable) {
  // The count of 300 is the header's, as the table holds no records. The total is 20 + 10 + 1 + 8
  // + 10 = 49, the record length without its deletion flag. Dec is filled for the Numeric field
  // only.
  EXPECT_BYTES(
      "\r\nDBF file name     : TEST.DBF"
      "\r\nLast Update       : 03/15/90"
      "\r\nNumber of Records : 300"
      "\r\n"
      "\r\nField #   Name         Type       Width  Dec"
      "\r\n--------------------------------------------"
      "\r\n   1      NAME         Character     20    "
      "\r\n   2      AMOUNT       Numeric       10   2"
      "\r\n   3      PAID         Logical        1    "
      "\r\n   4      DUE          Date           8    "
      "\r\n   5      NOTES        Memo          10    "
      "\r\n--------------------------------------------"
      "\r\n   Total:                            49\r\n"
      "\r\n"
      "\r\n",
      Report(ExampleTable().Build()));
}

// The whole report of TEST.DBF, updated 03/15/90, with these field rows and total.
std::string StructureOf(int records, const std::vector<std::string>& rows, const std::string& total) {
  std::string report = "\r\nDBF file name     : TEST.DBF\r\nLast Update       : 03/15/90\r\nNumber of Records : " +
                       std::to_string(records) + "\r\n\r\nField #   Name         Type       Width  Dec\r\n" +
                       std::string(44, '-');
  // Each row brings its own line break in front, so an empty list leaves the two rules directly
  // under each other.
  for (const std::string& row : rows) report += "\r\n" + row;
  // `total` must come padded to five characters, as in "   49", because only the 25 blanks before
  // it are added here.
  return report + "\r\n" + std::string(44, '-') + "\r\n   Total:" + std::string(25, ' ') + total + "\r\n\r\n\r\n";
}

// The line of the report that starts with `label`.
std::string LineOf(const std::string& report, const std::string& label) {
  // The line break in the search keeps a label from matching in the middle of a line.
  std::size_t at = report.find("\r\n" + label);
  if (at == std::string::npos) return "(missing)";
  // Starts after the line break just matched, which would otherwise be found again as the line's
  // end.
  std::size_t end = report.find("\r\n", at + 2);
  return report.substr(at + 2, end - at - 2);
}

TEST(StructureReport, DatesShowTwoDigitsOfEachStoredPart) {
  struct Case { std::uint8_t year, month, day; const char* shown; };
  // Each byte is shown modulo 100 and not checked as a date: 0x64 is 100 and gives 00, 0x7B is 123
  // and gives 23, and 255 gives 55 even as a month.
  const Case cases[] = {
      {0x5A, 0x03, 0x0F, "03/15/90"}, {0x64, 1, 2, "01/02/00"}, {0x7B, 12, 31, "12/31/23"},
      {0, 0, 0, "00/00/00"},          {0, 3, 15, "03/15/00"},   {255, 255, 255, "55/55/55"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineOf(Report(ExampleTable().Updated(c.year, c.month, c.day).Build()), "Last"),
              std::string("Last Update       : ") + c.shown);
}

TEST(StructureReport, RecordCountUsesAllFourBytes) {
  struct Case { std::uint32_t count; const char* shown; };
  // 70000 does not fit in two bytes. The column holds seven digits, so 9999999 is the last count
  // shown and 10000000 becomes seven asterisks. The largest count does too, and is not taken for
  // -1.
  const Case cases[] = {{70000, "70000"}, {256, "256"}, {0, "0"}, {9999999, "9999999"}, {10000000, "*******"},
                        {4294967295u, "*******"}};
  for (const Case& c : cases)
    EXPECT_EQ(LineOf(Report(ExampleTable().RecordCount(c.count).Build()), "Number"),
              std::string("Number of Records : ") + c.shown);
}

// Type letters are matched exactly, so "F" and a lower-case "n" are Unknown and show no decimals.
// 100 decimals do not fit the two places and give "**". The widths add up to 339, yet the total is
// 49, from the record length of 50.
TEST(StructureReport, FieldRowsForEveryKindOfDescriptor) {
  std::string report = Report(DbfBuilder()
                                  .Field("ELEVENCHARS", 'C', 5)
                                  .Field("PRICE", 'F', 8, 3)
                                  .Field("QTY", 'n', 4, 1)
                                  .Field("COUNT", 'N', 5, 0)
                                  .Field("RATIO", 'N', 9, 100)
                                  .Field("NOTE", 'C', 7)
                                  .Field("WIDE", 'C', 300)
                                  .Field("", 'L', 1)
                                  .RecordLength(50)
                                  .Build());
  // The piece compared runs from the first rule to the end of the total's line: 38 is "Total:"
  // with its 6 characters, 30 for blanks and number, and 2 for the line break.
  EXPECT_BYTES(
      "\r\n--------------------------------------------"
      "\r\n   1      ELEVENCHARS  Character      5    "
      "\r\n   2      PRICE        Unknown        8    "
      "\r\n   3      QTY          Unknown        4    "
      "\r\n   4      COUNT        Numeric        5   0"
      "\r\n   5      RATIO        Numeric        9  **"
      "\r\n   6      NOTE         Character      7    "
      "\r\n   7      WIDE         Character    300    "
      "\r\n   8                   Logical        1    "
      "\r\n--------------------------------------------"
      "\r\n   Total:                            49\r\n",
      report.substr(report.find("\r\n---"), report.find("Total:") + 38 - report.find("\r\n---")));
}

TEST(StructureReport, TotalComesFromTheHeader) {
  // The total is the header's record length less one for the deletion flag, and it is signed: a
  // length of 0 gives -1, not a huge number.
  EXPECT_EQ(LineOf(Report(ExampleTable().RecordLength(0).Build()), "   Total"),
            "   Total:                            -1");
  EXPECT_EQ(LineOf(Report(ExampleTable().RecordLength(512).Build()), "   Total"),
            "   Total:                           511");
}

TEST(StructureReport, NoFieldsGivesTheRulesAndTheTotal) {
  // A record length of 1 is the deletion flag alone, so the total is 0.
  EXPECT_BYTES(StructureOf(0, {}, "    0"), Report(DbfBuilder().RecordLength(1).Build()));
}

TEST(StructureReport, DescriptorWalkStopsAtTheCapAndAtTheEndOfTheFile) {
  DbfBuilder many;
  // 1030 fields are five more than the 1025 the walk takes, so the cap ends it and not the end of
  // the descriptors.
  for (int i = 0; i < 1030; ++i) many.Field("F" + std::to_string(i), 'C', 1);
  std::string report = Report(many.TerminatorByte('X').Build());
  // Names count from F0 and rows from 1, so the last row, 1025, is F1024.
  EXPECT_NE(report.find("\r\n1025      F1024"), std::string::npos);
  EXPECT_EQ(report.find("F1025 "), std::string::npos);

  // A table cut inside its third descriptor has two fields, not 1,025 copies of the last one read.
  std::string cut = Report(DbfBuilder().Field("A", 'C', 1).Field("B", 'C', 1).Field("C", 'C', 1).TruncatedTo(32 * 3 + 17).Build());
  // The 113 bytes left are the header's 32, two whole descriptors of 32 and 17 bytes of the third,
  // which is too little to be shown as a field.
  EXPECT_NE(cut.find("\r\n   2      B  "), std::string::npos);
  EXPECT_EQ(cut.find("\r\n   3   "), std::string::npos);
}

TEST(StructureReport, NameStopsAtTheFirstNul) {
  // The length of 5 keeps the bytes after the NUL in the descriptor. The row must show AB padded
  // with blanks and nothing of CD.
  std::vector<std::uint8_t> bytes = DbfBuilder().Field(std::string("AB\0CD", 5), 'C', 3).Build();
  EXPECT_BYTES(StructureOf(0, {"   1      AB           Character      3    "}, "    3"), Report(bytes));
}

}  // namespace
}  // namespace vorn
