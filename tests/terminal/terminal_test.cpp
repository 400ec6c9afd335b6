// What a person at a terminal sees: the usage screen, the 79-column cut, the page prompt and its keys, the
// questions about an unrecognised file, and a terminal left as it was found after Ctrl-C, SIGTERM and a
// closed pipe. Each runs the built program under a real pseudo-terminal.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "fixtures/file_builders.h"
#include "support/golden.h"
#include "support/run_binary.h"
#include "support/usage_text.h"
#include "terminal/pty_session.h"

namespace vorn {
namespace {

using namespace std::chrono_literals;
using fixtures::DbfBuilder;
using testing::PtyOptions;
using testing::PtySession;
using testing::ReadWholeFile;
using testing::SameMode;
using testing::TempDirectory;

constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";

PtyOptions Vorn(std::vector<std::string> arguments, std::string outputPath = "") {
  PtyOptions options;
  options.arguments = std::move(arguments);
  options.outputPath = std::move(outputPath);
  return options;
}

PtyOptions Shell(std::string command) {
  PtyOptions options;
  options.shellCommand = std::move(command);
  return options;
}

std::string Record(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "R%04d", number);
  return text;
}

struct TerminalTest : ::testing::Test {
  void SetUp() override {
    DbfBuilder many = DbfBuilder().Field("REC", 'C', 5);
    for (int i = 1; i <= 130; ++i) many.Record({Record(i)});
    dir.Write("many.dbf", many.Build());
    DbfBuilder wide = DbfBuilder().Field("A", 'C', 50).Field("B", 'C', 50);
    for (int i = 0; i < 3; ++i) wide.Record({std::string(50, 'a'), std::string(50, 'b')});
    dir.Write("wide.dbf", wide.Build());
    dir.Write("strange.bin", std::vector<unsigned char>(700, 0xEE));
    std::optional<PtySession> probe = Start(Shell("sleep 5"));
    if (!probe) GTEST_SKIP() << "no pseudo-terminal can be had on this machine";
    freshMode = probe->Mode();
  }

  std::optional<PtySession> Start(PtyOptions options) {
    options.directory = dir.path;
    return PtySession::Start(options);
  }

  // The report lines the terminal shows, without line ends.
  static std::vector<std::string> ShownLines(const PtySession& session) {
    std::vector<std::string> lines;
    std::string all = session.Lines();
    std::size_t start = 0;
    while (start <= all.size()) {
      std::size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      lines.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  TempDirectory dir;
  struct termios freshMode {};
};

TEST_F(TerminalTest, NoArgumentsClearsTheScreenForUsageWhileTheFileStaysEmpty) {
  std::string out = dir.path + "/out.txt";
  std::optional<PtySession> session = Start(Vorn({}, out));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_NE(session->Received().find("\x1b[H\x1b[2J"), std::string::npos);
  for (std::string_view line : testing::UsageLines()) EXPECT_NE(session->Lines().find(line), std::string::npos) << line;
  EXPECT_EQ(ReadWholeFile(out), "");
}

TEST_F(TerminalTest, HelpOnTheTerminalAndIntoAFile) {
  std::optional<PtySession> shown = Start(Vorn({"/?"}));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->WaitExit(), 0);
  for (std::string_view line : testing::UsageLines()) EXPECT_NE(shown->Lines().find(line), std::string::npos) << line;

  std::string out = dir.path + "/help.txt";
  std::optional<PtySession> redirected = Start(Vorn({"/?"}, out));
  ASSERT_TRUE(redirected);
  EXPECT_EQ(redirected->WaitExit(), 0);
  std::string file = ReadWholeFile(out);
  EXPECT_BYTES(testing::kUsageText, file);
  EXPECT_EQ(redirected->Lines().find(testing::UsageLines()[0]), std::string::npos);
}

TEST_F(TerminalTest, WideRecordsShowTheirFirst79CharactersAndNeverWrap) {
  std::optional<PtySession> session = Start(Vorn({"/do", "wide"}));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->WaitExit(), 0);
  int recordLines = 0;
  for (const std::string& line : ShownLines(*session)) {
    EXPECT_LE(line.size(), 79u) << line;
    if (line.starts_with(" aaa")) {
      ++recordLines;
      EXPECT_EQ(line, " " + std::string(50, 'a') + "   " + std::string(25, 'b'));
    }
  }
  EXPECT_EQ(recordLines, 3);

  std::string out = dir.path + "/wide.txt";
  std::optional<PtySession> redirected = Start(Vorn({"/do", "wide"}, out));
  ASSERT_TRUE(redirected);
  EXPECT_EQ(redirected->WaitExit(), 0);
  EXPECT_NE(ReadWholeFile(out).find("\r\n " + std::string(50, 'a') + "   " + std::string(50, 'b') + "   \r\n"),
            std::string::npos);
}

// The records after which each of the first two page prompts comes, and the longest line shown.
struct PageAndCut {
  std::vector<int> lastOnPage;
  std::size_t longestLine;
};

TEST_F(TerminalTest, LinesAndPagesFollowTheTerminalsSize) {
  DbfBuilder wide = DbfBuilder().Field("TEXT", 'C', 200);
  wide.Record({std::string(200, 'w')});
  dir.Write("long.dbf", wide.Build());
  struct Case { unsigned short rows, columns; PageAndCut expected; };
  // Four breaks open the dump and the count starts at -1, so the first page holds (rows - 2) - 3 records.
  const Case cases[] = {{40, 120, {{35, 73}, 119}}, {25, 80, {{20, 43}, 79}}, {0, 0, {{20, 43}, 79}}};
  for (const Case& c : cases) {
    PtyOptions options = Vorn({"/p", "/do", "/sdf", "many", "long"});
    options.rows = c.rows;
    options.columns = c.columns;
    std::optional<PtySession> session = Start(options);
    ASSERT_TRUE(session);
    std::size_t from = 0;
    for (int last : c.expected.lastOnPage) {
      ASSERT_TRUE(session->WaitFor("-- More --", from)) << c.rows << "x" << c.columns;
      std::size_t prompt = session->Received().find("-- More --", from);
      EXPECT_TRUE(session->Received().substr(0, prompt).ends_with(" " + Record(last) + "\r\r\n"))
          << c.rows << "x" << c.columns << " page ending with record " << last;
      from = prompt + 10;
      session->Type(" ");
    }
    session->Type("       ");
    EXPECT_EQ(session->WaitExit(), 0);
    std::size_t longest = 0;
    for (const std::string& line : ShownLines(*session)) longest = std::max(longest, line.size());
    EXPECT_EQ(longest, c.expected.longestLine) << c.rows << "x" << c.columns;
    EXPECT_NE(session->Lines().find("\n " + std::string(c.expected.longestLine - 1, 'w') + "\n"), std::string::npos)
        << c.rows << "x" << c.columns;
  }
}

TEST_F(TerminalTest, PagePromptWaitsForOneKeyOfAnyKind) {
  std::optional<PtySession> session = Start(Vorn({"/p", "/do", "/sdf", "many"}));
  ASSERT_TRUE(session);
  // Four breaks open the dump, so 20 records fill the first page of 24 lines; every later page has 23.
  const int lastOnPage[] = {20, 43, 66, 89, 112};
  const char* keys[] = {"x", "\x1b", "\x1b[A", "\x1b[15~", "q"};
  std::size_t from = 0;
  for (int page = 0; page < 5; ++page) {
    ASSERT_TRUE(session->WaitFor("-- More --", from)) << "page " << page + 1;
    std::size_t prompt = session->Received().find("-- More --", from);
    std::string before = session->Received().substr(0, prompt);
    EXPECT_TRUE(before.ends_with(" " + Record(lastOnPage[page]) + "\r\r\n")) << "page " << page + 1;
    session->ReadFor(300ms);
    EXPECT_EQ(session->Received().size(), prompt + 10) << "output went on without a key, page " << page + 1;
    from = prompt + 10;
    session->Type(keys[page]);
  }
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_NE(session->Lines().find(" R0130\n"), std::string::npos);
  EXPECT_EQ(session->Lines().find("-- More --", from), std::string::npos);
}

TEST_F(TerminalTest, QuestionsReachTheTerminalWhileTheFileGetsOnlyTheReport) {
  std::string out = dir.path + "/report.txt";
  std::optional<PtySession> session = Start(Vorn({"strange.bin", "many"}, out));
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitFor("OK to skip this file (y,n)? "));
  ASSERT_TRUE(session->WaitFor(kShowCursor));
  EXPECT_GT(session->Received().find(kShowCursor), session->Received().find("OK to skip"));
  session->ReadFor(200ms);
  EXPECT_FALSE(SameMode(session->Mode(), freshMode));  // single keys, no echo, for the wait
  session->Type("n");
  ASSERT_TRUE(session->WaitFor("What type of should strange.bin be dumped as (Dbf, nTx, Ndx, Fdx, Idx)? "));
  session->ReadFor(200ms);  // let the key wait begin, so nothing typed is echoed by the terminal itself
  session->Type("d");
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_NE(session->Lines().find("WARNING: strange.bin does not appear to be a valid DBF or index file."),
            std::string::npos);
  EXPECT_EQ(session->Lines().find("(y,n)? n"), std::string::npos);  // the answers were not echoed
  EXPECT_EQ(session->Lines().find("Idx)? d"), std::string::npos);
  std::string file = ReadWholeFile(out);
  EXPECT_TRUE(file.starts_with("\r\nDBF file name     : strange.bin\r\n")) << file.substr(0, 80);
  EXPECT_NE(file.find("DBF file name     : many.dbf"), std::string::npos);
  EXPECT_EQ(file.find("WARNING"), std::string::npos);
  EXPECT_EQ(file.find("OK to skip"), std::string::npos);
  EXPECT_TRUE(SameMode(session->Mode(), freshMode));
}

// The terminal after a run that a signal ended: its mode as found, and the cursor visible.
void ExpectTerminalAsFound(const PtySession& session, const struct termios& freshMode) {
  EXPECT_TRUE(SameMode(session.Mode(), freshMode)) << "terminal mode not restored";
  std::size_t hidden = session.Received().rfind(kHideCursor);
  if (hidden != std::string::npos) {
    EXPECT_NE(session.Received().find(kShowCursor, hidden), std::string::npos) << "cursor left hidden";
  }
}

TEST_F(TerminalTest, InterruptedAtAPagePromptRestoresTheTerminal) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGABRT}) {
    // The question hides the cursor after its answer; the page prompt then waits in single-key mode.
    std::optional<PtySession> session = Start(Vorn({"/p", "/do", "/sdf", "strange.bin", "many"}));
    ASSERT_TRUE(session);
    ASSERT_TRUE(session->WaitFor("OK to skip"));
    session->ReadFor(200ms);
    session->Type("y");
    ASSERT_TRUE(session->WaitFor("-- More --"));
    session->ReadFor(200ms);
    ASSERT_NE(session->Received().find(kHideCursor), std::string::npos);
    EXPECT_FALSE(SameMode(session->Mode(), freshMode));
    if (signalNumber == SIGINT) {
      session->Type("\x03");  // Ctrl-C, as typed
    } else {
      session->Signal(signalNumber);
    }
    EXPECT_EQ(session->WaitExit(), 128 + signalNumber);
    ExpectTerminalAsFound(*session, freshMode);
  }
}

// Types `key` at the first question: the run must end by `signalNumber` with the terminal as it was found.
void ExpectKeyAtAQuestionEndsTheRun(TerminalTest& test, const char* key, int signalNumber) {
  std::optional<PtySession> session = test.Start(Vorn({"strange.bin"}));
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitFor(kShowCursor));
  session->ReadFor(200ms);
  session->Type(key);
  EXPECT_EQ(session->WaitExit(), 128 + signalNumber);
  ExpectTerminalAsFound(*session, test.freshMode);
}

TEST_F(TerminalTest, CtrlCAtAQuestionRestoresTheTerminal) { ExpectKeyAtAQuestionEndsTheRun(*this, "\x03", SIGINT); }

TEST_F(TerminalTest, CtrlBackslashAtAQuestionRestoresTheTerminal) {
  ExpectKeyAtAQuestionEndsTheRun(*this, "\x1c", SIGQUIT);
}

TEST_F(TerminalTest, ClosedStandardOutputIsAFailedWriteNotTheTerminal) {
  // Were descriptor 1 left free, the terminal opened for the screen would take it and get the report.
  PtyOptions options = Vorn({"/d", "many"});
  options.closeOutput = true;
  std::optional<PtySession> session = Start(options);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->WaitExit(), 1);
  EXPECT_NE(session->Lines().find("Error writing to redirected file"), std::string::npos) << session->Lines();
  EXPECT_EQ(session->Lines().find("DBF file name"), std::string::npos) << session->Lines();
}

TEST_F(TerminalTest, CtrlZAtAPagePromptStopsWithTheTerminalRestoredAndGoesOnAfterFg) {
  // bash with job control runs vorn as its foreground job, as an interactive shell does: a stop signal from
  // the terminal is discarded for a process group without such a parent.
  PtyOptions options =
      Shell("set -m; \"$VORN\" /p /do /sdf many; echo \"stopped $?\"; sleep 2; fg >/dev/null; echo \"ended $?\"");
  options.shell = "/bin/bash";
  std::optional<PtySession> session = Start(options);
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitFor("-- More --"));
  session->ReadFor(200ms);
  EXPECT_FALSE(SameMode(session->Mode(), freshMode));
  session->Type("\x1a");
  ASSERT_TRUE(session->WaitFor("stopped 148")) << session->Lines();
  EXPECT_TRUE(SameMode(session->Mode(), freshMode)) << "key mode left on while stopped";
  // fg continues it two seconds later: the prompt waits again, in key mode.
  bool keyModeAgain = false;
  for (int wait = 0; wait < 100 && !keyModeAgain; ++wait) {
    session->ReadFor(100ms);
    keyModeAgain = !SameMode(session->Mode(), freshMode);
  }
  EXPECT_TRUE(keyModeAgain) << "key mode not taken up again after fg";
  // The shell's lines covered the prompt: it is shown again after them, and it is still the first page.
  session->ReadFor(200ms);
  std::size_t prompts = 0;
  for (std::size_t at = session->Received().find("-- More --"); at != std::string::npos;
       at = session->Received().find("-- More --", at + 1))
    ++prompts;
  EXPECT_EQ(prompts, 2u);
  EXPECT_GT(session->Received().rfind("-- More --"), session->Received().find("stopped 148"));
  for (int page = 0; page < 6; ++page) {
    session->Type(" ");
    session->ReadFor(200ms);
  }
  EXPECT_TRUE(session->WaitFor("ended 0")) << session->Lines();
  EXPECT_EQ(session->WaitExit(), 0);
  ExpectTerminalAsFound(*session, freshMode);
}

TEST_F(TerminalTest, ClosedPipeEndsTheRunAtOnceWithoutMessages) {
  DbfBuilder big = DbfBuilder().Field("NAME", 'C', 30).Field("CITY", 'C', 30);
  for (int i = 0; i < 200000; ++i) big.Record({"Somebody", "Somewhere"});
  dir.Write("big.dbf", big.Build());
  // Even when the caller ignores SIGPIPE, a reader that went away ends the dump.
  std::optional<PtySession> session = Start(Shell("trap '' PIPE; \"$VORN\" /d big | head -1; echo finished"));
  ASSERT_TRUE(session);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(session->WaitExit(20s), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_NE(session->Lines().find("finished"), std::string::npos);
  EXPECT_EQ(session->Lines().find("Error writing"), std::string::npos);
  ExpectTerminalAsFound(*session, freshMode);
}

// A table's own texts as a person reads them: the characters of its code page, whichever names it.
TEST_F(TerminalTest, TextsFromFilesShowTheirCodePagesCharacters) {
  dir.Write("dos850.dbf", DbfBuilder().LanguageDriver(0x02).Field("NAME", 'C', 8).Field("CITY", 'C', 6)
                              .Record({"M\x81ller", "K\x94ln"}).Record({"a\rb\nc\td", "e\x1b[2J"}).Build());
  dir.Write("win.dbf", DbfBuilder().LanguageDriver(0x03).Field("NAME", 'C', 6).Record({"caf\xE9"}).Build());
  dir.Write("gis.dbf", DbfBuilder().Field("NAME", 'C', 6).Record({"caf\xC3\xA9"}).Build());
  dir.Write("GIS.cpg", {'U', 'T', 'F', '-', '8', '\n'});
  struct Case { std::vector<std::string> arguments; const char* locale; std::string shown; };
  const Case cases[] = {
      {{"/do", "/sdf", "dos850"}, "C.UTF-8", "\n M\xC3\xBCller  K\xC3\xB6ln  \n a?b?c?d e?[2J \n"},
      {{"/do", "/sdf", "/cp:1252", "dos850"}, "C.UTF-8", "\n M?ller  K\xE2\x80\x9Dln  \n"},
      {{"/do", "/sdf", "win"}, "C.UTF-8", "\n caf\xC3\xA9  \n"},
      {{"/do", "/sdf", "gis"}, "C.UTF-8", "\n caf\xC3\xA9 \n"},  // five stored bytes, four characters
      {{"/do", "/sdf", "dos850"}, "C", "\n M?ller  K?ln  \n"},
      {{"/d", "win"}, "C.UTF-8", "\nDBF file name     : win.dbf\n"},
  };
  for (const Case& c : cases) {
    PtyOptions options = Vorn(c.arguments);
    options.environment = {{"LANG", c.locale}, {"LC_ALL", c.locale}};
    std::optional<PtySession> session = Start(options);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->WaitExit(), 0);
    EXPECT_NE(session->Lines().find(c.shown), std::string::npos) << ::testing::PrintToString(c.arguments) << " in "
                                                                 << c.locale << ":\n" << session->Lines();
    EXPECT_EQ(session->Received().find_first_of("\t\x1b"), std::string::npos);
  }

  // Redirected, the stored bytes stay as they are.
  std::string out = dir.path + "/dos850.txt";
  PtyOptions redirected = Vorn({"/do", "/sdf", "dos850"}, out);
  redirected.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  std::optional<PtySession> session = Start(redirected);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_BYTES("\r\n\r\n\r\n\r\nDBF records for: dos850.dbf\r\n M\x81ller  K\x94ln  \r\n a\rb\nc\td e\x1b[2J \r\n\r\n\r\n",
               ReadWholeFile(out));
}

// Texts that show in fewer columns than they have bytes (UTF-8) or in more characters' width (a wide East
// Asian character takes two columns) are padded and cut by the columns they take, so columns stay aligned.
TEST_F(TerminalTest, ColumnsStayAlignedByTheColumnsTextsTake) {
  dir.Write("gis.dbf", DbfBuilder().Field("NAME", 'C', 10).Field("CITY", 'C', 6)
                           .Record({"M\xC3\xBCller", "K\xC3\xB6ln"})
                           .Record({"\xE6\x97\xA5\xE6\x9C\xAC", "x"})
                           .Record({"plain", "y"}).Build());
  dir.Write("GIS.cpg", {'U', 'T', 'F', '-', '8', '\n'});
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "\xE6\x97\xA5";  // 40 wide characters: 80 columns
  dir.Write("wide.dbf", DbfBuilder().Field("T", 'C', 120).Record({wide}).Build());
  dir.Write("wide.cpg", {'U', 'T', 'F', '8'});
  PtyOptions options = Vorn({"/do", "gis", "wide"});
  options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  std::optional<PtySession> session = Start(options);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->WaitExit(), 0);
  std::string lines = session->Lines();
  EXPECT_NE(lines.find("\nNAME          CITY     \n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\n M\xC3\xBCller       K\xC3\xB6ln     \n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\n \xE6\x97\xA5\xE6\x9C\xAC         x        \n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\n plain        y        \n"), std::string::npos) << lines;
  // A line of wide characters keeps what fits the 79 columns: the flag and 39 characters.
  std::string kept = " ";
  for (int i = 0; i < 39; ++i) kept += "\xE6\x97\xA5";
  EXPECT_NE(lines.find("\n" + kept + "\n"), std::string::npos) << lines;
}

TEST_F(TerminalTest, NamesAndTypedWordsShowAsCharacters) {
  dir.Write("caf\xC3\xA9.dbf", DbfBuilder().Field("NAME", 'C', 4).Build());
  dir.Write("old\xE9.dbf", DbfBuilder().Field("NAME", 'C', 4).Build());
  PtyOptions listing = Vorn({"/id", "*.dbf"});
  listing.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  std::optional<PtySession> session = Start(listing);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_NE(session->Lines().find("\ncaf\xC3\xA9.dbf         DBF file\n"), std::string::npos) << session->Lines();
  EXPECT_NE(session->Lines().find("\nold?.dbf         DBF file\n"), std::string::npos) << session->Lines();

  PtyOptions bad = Vorn({"/x\x1b[2J\x9b"});
  bad.environment = listing.environment;
  std::optional<PtySession> badRun = Start(bad);
  ASSERT_TRUE(badRun);
  EXPECT_EQ(badRun->WaitExit(), 0);
  EXPECT_NE(badRun->Lines().find("Invalid command line option: /X?[2J?\n"), std::string::npos) << badRun->Lines();
}

TEST_F(TerminalTest, ControlBytesOfATableNeverReachTheTerminalAsCommands) {
  std::string hostile = "A\x1b]0;PWNED\x07" "B\x1b[31mC\x08" "D\x7f" "E\x0c";
  dir.Write("ctrl.dbf", DbfBuilder().Field("TEXT", 'C', 40).Record({hostile}).Build());
  std::optional<PtySession> session = Start(Vorn({"/do", "/sdf", "ctrl"}));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_EQ(session->Received().find_first_of("\x1b\x07\x08\x7f\x0c"), std::string::npos);
  EXPECT_NE(session->Lines().find(" A?]0;PWNED?B?[31mC?D?E?"), std::string::npos) << session->Lines();
  EXPECT_TRUE(SameMode(session->Mode(), freshMode));

  std::string out = dir.path + "/ctrl.txt";
  std::optional<PtySession> redirected = Start(Vorn({"/do", "/sdf", "ctrl"}, out));
  ASSERT_TRUE(redirected);
  EXPECT_EQ(redirected->WaitExit(), 0);
  EXPECT_NE(ReadWholeFile(out).find(" " + hostile), std::string::npos);
}

}  // namespace
}  // namespace vorn
