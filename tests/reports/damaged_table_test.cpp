// Damaged tables end promptly with bounded output: every truncation up to the first record, and headers
// that claim far more than the file holds.
#include <gtest/gtest.h>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"

namespace vorn {
namespace {

using fixtures::DbfBuilder;
using testing::FakePlatform;
using testing::RunFake;

TEST(DamagedTable, EveryTruncationGivesABoundedReport) {
  DbfBuilder builder = DbfBuilder().Field("NAME", 'C', 10).Field("AGE", 'N', 3).Record({"JONES", "42"}).Record({"SMITH", "7"});
  std::vector<std::uint8_t> whole = builder.Build();
  for (std::size_t size = 0; size <= builder.RecordsOffset() + 1; ++size) {
    for (const char* layout : {"/d", "/sdf", "/dlm"}) {
      for (bool wide : {false, true}) {
        FakePlatform platform;
        platform.AddFile("T.DBF", std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
        platform.keys = {'n', 'd'};  // short files fail the signature: report them as tables anyway
        std::vector<std::string> arguments = {"/d", layout, "t"};
        if (wide) arguments.insert(arguments.begin(), "/x");
        std::string output = RunFake(platform, arguments).output;
        EXPECT_LT(output.size(), 2000u) << size << " " << layout << " " << wide;
        EXPECT_EQ(platform.openHandles, 0);
      }
    }
  }
}

TEST(DamagedTable, RecordCountBeyondTheFile) {
  // Four billion records claimed in a table of a few dozen bytes: one line for the one record there.
  std::vector<std::uint8_t> table =
      DbfBuilder().Field("NAME", 'C', 10).Record({"ONLY"}).RecordCount(4000000000u).Build();
  FakePlatform platform;
  platform.AddFile("T.DBF", table);
  std::string output = RunFake(platform, {"/do", "/sdf", "t"}).output;
  EXPECT_EQ(output, "\r\n\r\n\r\n\r\nDBF records for: T.DBF\r\n ONLY      \r\n\r\n\r\n");
}

TEST(DamagedTable, RecordCutShortIsPaddedAsUsual) {
  DbfBuilder builder = DbfBuilder().Field("NAME", 'C', 4).Field("CITY", 'C', 4).Record({"ANNA", "ROME"}).Record({"BOB", "OSLO"});
  // The second record keeps its flag and "BO"; the blanks added are still (column width - span).
  std::vector<std::uint8_t> table = builder.TruncatedTo(builder.RecordsOffset() + 9 + 3).Build();
  FakePlatform platform;
  platform.AddFile("T.DBF", table);
  EXPECT_EQ(RunFake(platform, {"/do", "t"}).output,
            "\r\n\r\n\r\n\r\nDBF records for: T.DBF\r\nNAME    CITY   \r\n------------\r\n ANNA   ROME   \r\n BO      "
            "\r\n\r\n\r\n");
}

TEST(DamagedTable, TableThatShrinksWhileDumpedEndsWhereTheFileNowEnds) {
  // 200,000 records of 8 bytes; after the first buffer load another program cuts the file to its first
  // ten records. The dump writes what it read and stops: no empty lines, no read per missing field.
  DbfBuilder builder = DbfBuilder().Field("A", 'C', 3).Field("B", 'C', 4);
  for (int i = 0; i < 200000; ++i) builder.Record({"abc", "defg"});
  FakePlatform platform;
  platform.AddFile("T.DBF", builder.Build());
  platform.shrinkAfterReads = 2;  // the signature's read and the first read of the records
  platform.shrinkTo = builder.RecordsOffset() + 10 * 8;
  std::string output = RunFake(platform, {"/do", "/sdf", "t"}).output;
  std::size_t lines = 0;
  for (std::size_t at = output.find(" abcdefg"); at != std::string::npos; at = output.find(" abcdefg", at + 1)) ++lines;
  EXPECT_LE(lines, 65536u / 8 + 1);  // at most the one buffer load read before the cut
  EXPECT_TRUE(output.ends_with(" abcdefg\r\n\r\n\r\n")) << output.substr(output.size() - 40);
  EXPECT_LT(platform.readCalls, 10u);
}

TEST(DamagedTable, ATableCutInsideABufferLoadGivesExactlyTheRecordsReadBefore) {
  // Records of 7 bytes: the first buffer load of 65,536 bytes ends 2 bytes into record 9,363. The file is
  // then cut to 100 records; what the load holds is written, the record it cut is not, and nothing after.
  constexpr int kRecords = 20000;
  constexpr std::size_t kWholeInLoad = 65536 / 7;  // 9,362
  // A table that names its code page, so no read looks at its texts before the records are written.
  DbfBuilder builder = DbfBuilder().LanguageDriver(0x03).Field("N", 'C', 6);
  auto number = [](int i) {
    std::string text = std::to_string(i);
    return std::string(6 - text.size(), '0') + text;
  };
  for (int i = 0; i < kRecords; ++i) builder.Record({number(i)});
  std::string sdf = "\r\n\r\n\r\n\r\nDBF records for: T.DBF";
  std::string csv = "N\r\n";
  std::string json;
  for (std::size_t i = 0; i < kWholeInLoad; ++i) {
    sdf += "\r\n " + number(static_cast<int>(i));
    csv += number(static_cast<int>(i)) + "\r\n";
    json += "{\"N\":\"" + number(static_cast<int>(i)) + "\"}\n";
  }
  sdf += "\r\n\r\n\r\n";
  struct Case { std::vector<std::string> command; const std::string& expected; };
  const Case cases[] = {{{"/do", "/sdf", "t"}, sdf}, {{"/csv", "t"}, csv}, {{"/json", "t"}, json}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0]);
    FakePlatform platform;
    platform.AddFile("T.DBF", builder.Build());
    platform.shrinkAfterReads = 2;  // the signature's read and the first load of the records
    platform.shrinkTo = builder.RecordsOffset() + 100 * 7;
    std::string output = RunFake(platform, c.command).output;
    EXPECT_EQ(output.size(), c.expected.size());
    EXPECT_TRUE(output == c.expected) << output.substr(output.size() > 60 ? output.size() - 60 : 0);
  }
}

TEST(DamagedTable, HeaderLengthPastTheEndGivesNoRecords) {
  std::vector<std::uint8_t> table = DbfBuilder().Field("NAME", 'C', 4).Record({"ANNA"}).StoredHeaderLength(0xFFFF).Build();
  FakePlatform platform;
  platform.AddFile("T.DBF", table);
  EXPECT_EQ(RunFake(platform, {"/do", "/sdf", "t"}).output, "\r\n\r\n\r\n\r\nDBF records for: T.DBF\r\n\r\n\r\n");
}

}  // namespace
}  // namespace vorn
