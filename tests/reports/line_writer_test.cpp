// The line writer on the fake platform: the cut, the page prompt, redirected output, the null output of
// records-only mode and a failing write.
#include "reports/line_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "support/fake_platform.h"
#include "support/golden.h"

namespace vorn {
namespace {

using testing::FakePlatform;

FakePlatform& WithConsole(FakePlatform& platform, bool console) {
  platform.characterDevice = console;
  return platform;
}

struct WriterFixture {
  explicit WriterFixture(bool console, bool pause = false) : writer(WithConsole(platform, console), platform) {
    SetPause(writer, pause);
  }
  FakePlatform platform;
  LineWriter writer;
};

TEST(ReportWriter, ConsoleCutsLinesAt79) {
  WriterFixture f(true);
  std::string hundred(100, 'x');
  ReportWriter(f.writer, 1, hundred);
  ReportWriter(f.writer, 0, "dropped");
  ReportWriter(f.writer, 1, "next");
  for (int i = 0; i < 3; ++i) ReportWriter(f.writer, i == 0 ? 1 : 0, std::string(30, static_cast<char>('a' + i)));
  EXPECT_BYTES("\r\n" + std::string(79, 'x') + "\r\nnext\r\n" + std::string(30, 'a') + std::string(30, 'b') +
                   std::string(19, 'c'),
               f.platform.StandardOutput());
  EXPECT_EQ(f.writer.column, 79);
  EXPECT_FALSE(f.writer.lineHasRoom);
}

TEST(ReportWriter, RedirectedWritesEverythingAndNeverPrompts) {
  WriterFixture f(false, true);
  std::string hundred(100, 'x');
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    ReportWriter(f.writer, 1, hundred);
    ReportWriter(f.writer, 0, "+");
    expected += "\r\n" + hundred + "+";
  }
  EXPECT_BYTES(expected, f.platform.StandardOutput());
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
    ReportWriter(f.writer, 1, "line " + std::to_string(i));
    lineEnds.push_back(f.platform.StandardOutput().size());
  }
  EXPECT_EQ(PromptLines(f.platform, lineEnds), (std::vector<int>{24, 47}));
  std::string out = f.platform.StandardOutput();
  EXPECT_NE(out.find("line 24\r\n-- More --\r\nline 25"), std::string::npos);
  EXPECT_NE(out.find("line 47\r\n-- More --\r\nline 48"), std::string::npos);
}

TEST(ReportWriter, TwoBreaksAtCount22SplitAroundThePrompt) {
  WriterFixture f(true, true);
  f.writer.pageLineCount = 22;
  ReportWriter(f.writer, 2, "text");
  EXPECT_BYTES("\r\n\r\n-- More --\r\ntext", f.platform.StandardOutput());
  EXPECT_EQ(f.platform.keyWaitsAt.size(), 1u);
  EXPECT_EQ(f.writer.pageLineCount, 1);
}

TEST(ReportWriter, ZeroBreaksAtCount23WaitForTheNextBreak) {
  WriterFixture f(true, true);
  f.writer.pageLineCount = 23;
  ReportWriter(f.writer, 0, "more");
  EXPECT_TRUE(f.platform.keyWaitsAt.empty());
  ReportWriter(f.writer, 1, "after");
  EXPECT_BYTES("more\r\n-- More --\r\nafter", f.platform.StandardOutput());
  EXPECT_EQ(f.platform.keyWaitsAt.size(), 1u);
}

TEST(ReportWriter, TextEndingInLineBreakCountsAsOneLine) {
  WriterFixture f(true, true);
  ReportWriter(f.writer, 1, "Error opening file X\r\n");
  EXPECT_EQ(f.writer.pageLineCount, 0);
  ReportWriter(f.writer, 1, "");
  EXPECT_EQ(f.writer.column, 0);
}

TEST(ReportWriter, NullDeviceChangesNothing) {
  WriterFixture f(true, true);
  f.writer.pageLineCount = 20;
  f.writer.outputHandle = OutputTarget::NullDevice;
  for (int i = 0; i < 40; ++i) ReportWriter(f.writer, 2, "discarded");
  EXPECT_EQ(f.platform.StandardOutput(), "");
  EXPECT_TRUE(f.platform.keyWaitsAt.empty());
  EXPECT_EQ(f.writer.pageLineCount, 20);
}

TEST(ReportWriter, FirstFailedWriteIsToldOnceOnStandardError) {
  WriterFixture f(false);
  f.platform.outputRoom = 10;
  for (int i = 0; i < 5; ++i) ReportWriter(f.writer, 1, "a line of text");
  ReportWriter(f.writer, 1, "");
  FinishReportOutput(f.writer);
  EXPECT_EQ(f.platform.StandardOutput(), "\r\na line o");
  EXPECT_EQ(f.platform.standardError, "\r\n\r\nError writing to redirected file\r\n");
  EXPECT_TRUE(f.writer.writeFailed);
}

// Lines built in place must leave the same bytes and the same writer as ReportWriter calls would: one call
// with a break per line and one without for each piece, on the console (cut, paged) and redirected.
TEST(LinesInPlace, WriteWhatReportWriterCallsWould) {
  const std::vector<std::vector<std::string>> lines = {
      {"first"}, {}, {std::string(100, 'x'), "dropped on the console"}, {std::string(50, 'a'), std::string(50, 'b')},
      {"last", " piece"}};
  for (bool console : {true, false}) {
    WriterFixture oneByOne(console, true);
    WriterFixture inPlace(console, true);
    oneByOne.writer.pageLineCount = inPlace.writer.pageLineCount = 21;  // a prompt falls among the lines
    inPlace.platform.keys = oneByOne.platform.keys = {'x', 'x'};
    for (const auto& line : lines) {
      ReportWriter(oneByOne.writer, 1, "");
      for (const std::string& piece : line) ReportWriter(oneByOne.writer, 0, piece);
    }
    {
      LinesInPlace built(inPlace.writer);
      bool useRoom = false;
      for (const auto& line : lines) {
        built.NewLine();
        for (const std::string& piece : line) {
          if (useRoom) {
            char* out = built.Room(piece.size());
            std::copy(piece.begin(), piece.end(), out);
            built.Advance(piece.size());
          } else {
            built.Append(piece);
          }
          useRoom = !useRoom;
        }
      }
    }
    EXPECT_BYTES(oneByOne.platform.StandardOutput(), inPlace.platform.StandardOutput()) << console;
    EXPECT_EQ(inPlace.platform.keyWaitsAt, oneByOne.platform.keyWaitsAt) << console;
    EXPECT_EQ(inPlace.writer.pageLineCount, oneByOne.writer.pageLineCount) << console;
    EXPECT_EQ(inPlace.writer.column, oneByOne.writer.column) << console;
    EXPECT_EQ(inPlace.writer.lineHasRoom, oneByOne.writer.lineHasRoom) << console;
    EXPECT_FALSE(inPlace.writer.linesInPlaceOpen);
  }
}

TEST(LinesInPlace, LinesLongerThanTheOutputBufferStayWhole) {
  WriterFixture f(false);
  {
    LinesInPlace lines(f.writer);
    lines.NewLine();
    lines.Fill('-', 3 * kMaxReserve + 5);
    lines.Append(std::string(kMaxReserve + 7, 'a'));
    char* out = lines.Room(kMaxRoom);
    std::fill(out, out + kMaxRoom, 'r');
    lines.Advance(kMaxRoom);
  }
  EXPECT_BYTES("\r\n" + std::string(3 * kMaxReserve + 5, '-') + std::string(kMaxReserve + 7, 'a') + std::string(kMaxRoom, 'r'),
               f.platform.StandardOutput());
  EXPECT_EQ(f.writer.column, static_cast<std::int32_t>(4 * kMaxReserve + 12 + kMaxRoom));
  EXPECT_EQ(f.writer.pageLineCount, 0);
}

TEST(LinesInPlace, FailedWriteIsToldOnce) {
  WriterFixture f(false);
  f.platform.outputRoom = 10;
  {
    LinesInPlace lines(f.writer);
    for (int i = 0; i < 3; ++i) {
      lines.NewLine();
      lines.Fill('x', kMaxReserve);
    }
  }
  EXPECT_EQ(f.platform.standardError, "\r\n\r\nError writing to redirected file\r\n");
  EXPECT_TRUE(f.writer.writeFailed);
}

TEST(ReportWriter, TheTerminalsSizeSetsTheCutAndThePage) {
  struct Case { TerminalSize size; std::int32_t lineWidth, pageLength; };
  const Case cases[] = {{{0, 0}, 79, 23}, {{25, 80}, 79, 23}, {{40, 120}, 119, 38}, {{1, 1}, 1, 1}, {{0, 132}, 131, 23}};
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.terminalSize = c.size;
    LineWriter writer(platform, platform);
    EXPECT_EQ(writer.lineWidth, c.lineWidth) << c.size.rows << "x" << c.size.columns;
    EXPECT_EQ(writer.pageLength, c.pageLength) << c.size.rows << "x" << c.size.columns;
  }
  FakePlatform platform;
  platform.characterDevice = true;
  platform.terminalSize = {40, 120};
  LineWriter writer(platform, platform);
  ReportWriter(writer, 1, std::string(200, 'x'));
  EXPECT_BYTES("\r\n" + std::string(119, 'x'), platform.StandardOutput());
}

TEST(ReportWriter, PageCountNeverOverflows) {
  // Billions of lines without paging: the count stops growing, and nothing changes in what is written.
  WriterFixture f(true);
  f.writer.pageLineCount = INT32_MAX - 1;
  ReportWriter(f.writer, 2, "still here");
  EXPECT_GT(f.writer.pageLineCount, kPageLength);
  EXPECT_EQ(f.platform.StandardOutput(), "\r\n\r\nstill here");
  EXPECT_TRUE(f.platform.keyWaitsAt.empty());
}

TEST(ReportWriter, EmptyTextNeverFails) {
  WriterFixture f(false);
  f.platform.outputRoom = 0;
  ReportWriter(f.writer, 0, "");
  EXPECT_EQ(f.platform.standardError, "");
  EXPECT_FALSE(f.writer.writeFailed);
}

}  // namespace
}  // namespace vorn
