// Every answer path of the two questions about a file that passes no test.
#include <gtest/gtest.h>

#include "fixtures/file_builders.h"
#include "support/fake_run.h"
#include "support/golden.h"

namespace vorn {
namespace {

using testing::FakePlatform;
using testing::RunFake;

const std::string kWarning =
    "\r\nWARNING: STRANGE.BIN does not appear to be a valid DBF or index file.\r\nOK to skip this file (y,n)? [show]";
const std::string kTypeQuestion = "\r\nWhat type of should STRANGE.BIN be dumped as (Dbf, nTx, Ndx, Fdx, Idx)? ";

TEST(Unrecognised, AnswersChooseTheReport) {
  struct Case { std::vector<int> keys; const char* reportStart; bool asked; };
  const Case cases[] = {
      {{'y'}, nullptr, false},
      {{'Y'}, nullptr, false},
      {{13}, nullptr, false},
      {{27}, nullptr, false},
      {{}, nullptr, false},  // end of input
      {{'n', 'd'}, "\r\nDBF file name     : STRANGE.BIN", true},
      {{'N', 'D'}, "\r\nDBF file name     : STRANGE.BIN", true},
      {{'n', 't'}, "\r\n\r\n name :  STRANGE.BIN\r\nKey Size :  ", true},
      {{'n', 'n'}, "\r\n\r\n name :  STRANGE.BIN\r\nKey Size :  ", true},
      {{'n', 'f'}, nullptr, true},
      {{'n', 'i'}, nullptr, true},
      {{'n', 'x'}, nullptr, true},
      {{'n'}, nullptr, true},  // end of input at the second question
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.AddFile("STRANGE.BIN", std::vector<std::uint8_t>(700, 0xEE));
    platform.keys.assign(c.keys.begin(), c.keys.end());
    testing::FakeRunResult result = RunFake(platform, {"strange.bin"});
    std::string label = ::testing::PrintToString(c.keys);
    EXPECT_BYTES(kWarning + (c.asked ? kTypeQuestion : "") + "[hide]\r\n", result.screen) << label;
    if (c.reportStart == nullptr) {
      EXPECT_BYTES("\r\n", result.output) << label;
    } else {
      EXPECT_TRUE(result.output.starts_with(c.reportStart)) << label << result.output;
    }
    EXPECT_EQ(platform.keyWaitsAt.size(), c.asked ? 2u : 1u) << label;
  }
}

// The compound kinds are offered, and taken, only under /x; without it their letters skip the file.
TEST(Unrecognised, CompoundKindsAreAnswersOnlyUnderTheWiderRecognition) {
  struct Case { bool wide; int letter; const char* reportStart; };
  const Case cases[] = {
      {true, 'c', "\r\n\r\n name :  STRANGE.BIN\r\nBlocks   :  1 of 512 bytes\r\nTags     :  0"},
      {true, 'M', "\r\n\r\n name :  STRANGE.BIN\r\nTable    :  "},
      {false, 'c', nullptr},
      {false, 'm', nullptr},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.AddFile("STRANGE.BIN", std::vector<std::uint8_t>(700, 0xEE));
    platform.keys = {'n', c.letter};
    std::vector<std::string> arguments = {"strange.bin"};
    if (c.wide) arguments.insert(arguments.begin(), "/x");
    testing::FakeRunResult result = RunFake(platform, arguments);
    std::string choices = c.wide ? "(Dbf, nTx, Ndx, Fdx, Idx, Cdx, Mdx)? " : "(Dbf, nTx, Ndx, Fdx, Idx)? ";
    EXPECT_NE(result.screen.find("be dumped as " + choices), std::string::npos) << result.screen;
    if (c.reportStart == nullptr) {
      EXPECT_BYTES("\r\n", result.output) << c.letter;
    } else {
      EXPECT_TRUE(result.output.starts_with(c.reportStart)) << char(c.letter) << result.output;
    }
  }
}

TEST(Unrecognised, ReportedTableDumpsToo) {
  FakePlatform platform;
  std::vector<std::uint8_t> table = fixtures::DbfBuilder().Field("NAME", 'C', 4).Record({"ANNA"}).Version(0x83).Build();
  platform.AddFile("MEMO.DBF", table);
  platform.keys = {'n', 'd'};
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: MEMO.DBF\r\n ANNA\r\n\r\n\r\n", RunFake(platform, {"/do", "/sdf", "memo"}).output);
}

// A file that only /x recognises: the warning says so on the screen, and the report never does.
TEST(Unrecognised, TheWarningNamesWhatTheWiderTestsReadAFileAs) {
  FakePlatform platform;
  platform.AddFile("STRANGE.BIN", fixtures::DbfBuilder().Version(0x83).FieldOffsets().Field("N", 'C', 4)
                                      .Record({"ONE"}).Build());
  platform.keys = {'y'};
  testing::FakeRunResult result = RunFake(platform, {"strange.bin"});
  EXPECT_BYTES("\r\nWARNING: STRANGE.BIN does not appear to be a valid DBF or index file.\r\n"
               "With /x it reads as DBF (dBASE III+ memo).\r\n"
               "OK to skip this file (y,n)? [show][hide]\r\n",
               result.screen);
  EXPECT_EQ(result.output.find("With /x"), std::string::npos);
}

}  // namespace
}  // namespace vorn
