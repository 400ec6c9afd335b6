// The line writer on the fake platform: the cut, the page prompt, redirected output, the null output of
// records-only mode and a failing write.
#include "output/report_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "support/fake_platform.h"
#include "support/golden.h"

namespace vorn {
namespace {

using testing::FakePlatform;

struct WriterFixture {
  explicit WriterFixture(bool console, bool pause = false) : run(platform) {
    platform.characterDevice = console;
    run.writer.redirected = !console;
    run.options.pause = pause;
    run.consoleMode = ConsoleMode::StandardOutput;
  }
  FakePlatform platform;
  Run run;
};

TEST(ReportWriter, ConsoleCutsLinesAt79) {
  WriterFixture f(true);
  std::string hundred(100, 'x');
  ReportWriter(f.run, 1, hundred);
  ReportWriter(f.run, 0, "dropped");
  ReportWriter(f.run, 1, "next");
  for (int i = 0; i < 3; ++i) ReportWriter(f.run, i == 0 ? 1 : 0, std::string(30, static_cast<char>('a' + i)));
  EXPECT_BYTES("\r\n" + std::string(79, 'x') + "\r\nnext\r\n" + std::string(30, 'a') + std::string(30, 'b') +
                   std::string(19, 'c'),
               f.platform.standardOutput);
  EXPECT_EQ(f.run.writer.column, 79);
  EXPECT_FALSE(f.run.writer.lineHasRoom);
}

TEST(ReportWriter, RedirectedWritesEverythingAndNeverPrompts) {
  WriterFixture f(false, true);
  std::string hundred(100, 'x');
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    ReportWriter(f.run, 1, hundred);
    ReportWriter(f.run, 0, "+");
    expected += "\r\n" + hundred + "+";
  }
  EXPECT_BYTES(expected, f.platform.standardOutput);
  EXPECT_TRUE(f.platform.keyWaitsAt.empty());
}

// The output position of each prompt, in lines of text written before it.
std::vector<int> PromptLines(const FakePlatform& platform, const std::vector<std::size_t>& lineEnds) {
  std::vector<int> at;
  for (std::size_t wait : platform.keyWaitsAt) {
    int lines = 0;
    while (lines < static_cast<int>(lineEnds.size()) && lineEnds[static_cast<std::size_t>(lines)] <= wait) ++lines;
    at.push_back(lines);
  }
  return at;
}

TEST(ReportWriter, PausePromptsAfterThe24thLineThenEvery23) {
  WriterFixture f(true, true);
  std::vector<std::size_t> lineEnds;
  for (int i = 1; i <= 50; ++i) {
    ReportWriter(f.run, 1, "line " + std::to_string(i));
    lineEnds.push_back(f.platform.standardOutput.size());
  }
  EXPECT_EQ(PromptLines(f.platform, lineEnds), (std::vector<int>{24, 47}));
  std::string out = f.platform.standardOutput;
  EXPECT_NE(out.find("line 24\r\n-- More --\r\nline 25"), std::string::npos);
  EXPECT_NE(out.find("line 47\r\n-- More --\r\nline 48"), std::string::npos);
}

TEST(ReportWriter, TwoBreaksAtCount22SplitAroundThePrompt) {
  WriterFixture f(true, true);
  f.run.writer.pageLineCount = 22;
  ReportWriter(f.run, 2, "text");
  EXPECT_BYTES("\r\n\r\n-- More --\r\ntext", f.platform.standardOutput);
  EXPECT_EQ(f.platform.keyWaitsAt.size(), 1u);
  EXPECT_EQ(f.run.writer.pageLineCount, 1);
}

TEST(ReportWriter, ZeroBreaksAtCount23WaitForTheNextBreak) {
  WriterFixture f(true, true);
  f.run.writer.pageLineCount = 23;
  ReportWriter(f.run, 0, "more");
  EXPECT_TRUE(f.platform.keyWaitsAt.empty());
  ReportWriter(f.run, 1, "after");
  EXPECT_BYTES("more\r\n-- More --\r\nafter", f.platform.standardOutput);
  EXPECT_EQ(f.platform.keyWaitsAt.size(), 1u);
}

TEST(ReportWriter, TextEndingInLineBreakCountsAsOneLine) {
  WriterFixture f(true, true);
  ReportWriter(f.run, 1, "Error opening file X\r\n");
  EXPECT_EQ(f.run.writer.pageLineCount, 0);
  ReportWriter(f.run, 1, "");
  EXPECT_EQ(f.run.writer.column, 0);
}

TEST(ReportWriter, NullDeviceChangesNothing) {
  WriterFixture f(true, true);
  f.run.writer.pageLineCount = 20;
  f.run.writer.outputHandle = OutputTarget::NullDevice;
  for (int i = 0; i < 40; ++i) ReportWriter(f.run, 2, "discarded");
  EXPECT_EQ(f.platform.standardOutput, "");
  EXPECT_TRUE(f.platform.keyWaitsAt.empty());
  EXPECT_EQ(f.run.writer.pageLineCount, 20);
}

TEST(ReportWriter, FirstFailedWriteIsToldOnceOnStandardError) {
  WriterFixture f(false);
  f.platform.outputRoom = 10;
  for (int i = 0; i < 5; ++i) ReportWriter(f.run, 1, "a line of text");
  ReportWriter(f.run, 1, "");
  FinishReportOutput(f.run);
  EXPECT_EQ(f.platform.standardOutput, "\r\na line o");
  EXPECT_EQ(f.platform.standardError, "\r\n\r\nError writing to redirected file\r\n");
  EXPECT_EQ(f.run.exitStatus, 1);
}

TEST(ReportWriter, LinesInPlaceLeaveTheStateOfOneCallPerLine) {
  const std::vector<std::string> lines = {"first", "", std::string(100, 'x'), "last"};
  WriterFixture oneByOne(false);
  for (const std::string& line : lines) ReportWriter(oneByOne.run, 1, line);

  WriterFixture batched(false);
  ASSERT_TRUE(LinesInPlaceAllowed(batched.run));
  std::string bytes;
  for (const std::string& line : lines) bytes += "\r\n" + line;
  char* room = BeginInPlace(batched.run, bytes.size());
  std::copy(bytes.begin(), bytes.end(), room);
  EndLinesInPlace(batched.run, bytes.size(), static_cast<std::uint32_t>(lines.size()), lines.back().size());

  EXPECT_BYTES(oneByOne.platform.standardOutput, batched.platform.standardOutput);
  EXPECT_EQ(batched.run.writer.pageLineCount, oneByOne.run.writer.pageLineCount);
  EXPECT_EQ(batched.run.writer.column, oneByOne.run.writer.column);
  EXPECT_EQ(batched.run.writer.lineHasRoom, oneByOne.run.writer.lineHasRoom);
  EXPECT_FALSE(LinesInPlaceAllowed(WriterFixture(true).run));  // the console cuts and pages line by line
}

TEST(ReportWriter, PageCountNeverOverflows) {
  // Billions of lines without paging: the count stops growing, and nothing changes in what is written.
  WriterFixture f(true);
  f.run.writer.pageLineCount = INT32_MAX - 1;
  ReportWriter(f.run, 2, "still here");
  EXPECT_GT(f.run.writer.pageLineCount, kPageLength);
  EXPECT_EQ(f.platform.standardOutput, "\r\n\r\nstill here");
  EXPECT_TRUE(f.platform.keyWaitsAt.empty());
}

TEST(ReportWriter, EmptyTextNeverFails) {
  WriterFixture f(false);
  f.platform.outputRoom = 0;
  ReportWriter(f.run, 0, "");
  EXPECT_EQ(f.platform.standardError, "");
  EXPECT_EQ(f.run.exitStatus, 0);
}

}  // namespace
}  // namespace vorn
