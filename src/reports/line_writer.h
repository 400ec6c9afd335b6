// The one route of report text to standard output: line breaks before each text, the 79-column cut and the
// page prompt on the console, and a word on standard error when a write fails. Record lines can also be
// built straight in the output buffer, through a LinesInPlace that holds the writer until it is ended.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/report_output.h"
#include "platform/screen.h"
#include "text/terminal_characters.h"

namespace vorn {

// A line and a page of the 80 x 25 console, used when the terminal's own size cannot be known.
constexpr std::int32_t kPageLength = 23;
constexpr std::int32_t kLineWidth = 79;
constexpr std::string_view kMorePrompt = "\r\n-- More --";

enum class OutputTarget { StandardOutput, NullDevice };

// Where the report output stands. Only the functions of this file change it.
struct LineWriter {
  // Decides once, before anything is written, whether standard output is redirected (not the console), and
  // how long the console's lines and pages are: one column and two rows less than the terminal has.
  LineWriter(ReportOutput& output, Screen& screen);

  ReportOutput& output;
  Screen& screen;  // the page prompt waits for its key here
  bool pause = false;
  bool redirected = false;
  std::int32_t lineWidth = kLineWidth;    // characters kept of a console line
  std::int32_t pageLength = kPageLength;  // line breaks a console page holds before its prompt
  OutputTarget outputHandle = OutputTarget::StandardOutput;
  std::int32_t pageLineCount = -1;  // starts at -1: the first break of the run does not count
  std::int32_t column = 0;
  bool lineHasRoom = true;
  TerminalCharacters* terminal = nullptr;  // set on the console: texts from files are shown as characters
  bool countsUtf8 = false;                 // the console's columns count UTF-8 characters, not bytes
  bool writeFailed = false;       // told once on standard error; the run's exit status becomes 1
  bool linesInPlaceOpen = false;  // a LinesInPlace holds the writer
};

void SetPause(LineWriter& writer, bool pause);

// On the console, texts from files go to `terminal` to be shown as characters; redirected output keeps the
// stored bytes.
void AttachTerminal(LineWriter& writer, TerminalCharacters& terminal);

// A text from a file (stored in `codePage`), and a file name or typed word, as the report writes them: on the
// console in the terminal's characters, else the stored bytes.
std::string ShownText(LineWriter& writer, std::string_view bytes, const CodePage& codePage);
std::string ShownName(LineWriter& writer, std::string_view name);
// The columns a shown text takes: on the console by the terminal's character widths, else its bytes.
std::size_t ShownColumns(LineWriter& writer, std::string_view shown);

// Writes `breaks` (0, 1 or 2) line breaks, then `text`.
void ReportWriter(LineWriter& writer, int breaks, std::string_view text);

// Console messages in standard-output mode: written as they are, never cut, counted or paged.
void WriteUncounted(LineWriter& writer, std::string_view text);

// One line on standard error, after what standard output holds so far: for the exports, whose standard output
// holds data only.
void WriteProblem(LineWriter& writer, std::string_view line);

// Points the writer at `target` and answers where it pointed before. The null device takes every call
// without writing, counting or prompting.
OutputTarget SwitchTarget(LineWriter& writer, OutputTarget target);

// Flushes standard output at the end of the run, reporting a failure as any write does.
void FinishReportOutput(LineWriter& writer);

// Takes the answer of a write to the report output: the first failure is told on standard error, once.
void NoteWriteResult(LineWriter& writer, bool complete);

// Room() hands out this much more than asked, so a caller may copy in blocks of 16 past what it keeps.
constexpr std::size_t kRoomSlack = 16;
// The most one Room() call may ask for.
constexpr std::size_t kMaxRoom = kMaxReserve - kRoomSlack;

// Lines built in place, for record lines: each begins with NewLine(), and its text is appended or written
// into Room() and kept with Advance(). The writer's cut applies as the line is built; when output is
// redirected, whole lines gather in the output buffer and the writer's counts are brought up to date at End(),
// as if each line had been one ReportWriter(1) call and its pieces ReportWriter(0) calls. No other writer call
// may come while it is open; the destructor ends it.
class LinesInPlace {
 public:
  explicit LinesInPlace(LineWriter& writer);
  ~LinesInPlace() { End(); }
  LinesInPlace(const LinesInPlace&) = delete;
  LinesInPlace& operator=(const LinesInPlace&) = delete;

  void NewLine() {
    if (gathering_ && static_cast<std::size_t>(end_ - cursor_) >= 2 + kRoomSlack) {
      *cursor_++ = '\r';
      *cursor_++ = '\n';
      lineStart_ = cursor_;
      lineCommitted_ = 0;
      ++lines_;
      return;
    }
    NewLineSlow();
  }
  void Append(std::string_view text);
  void Fill(char fill, std::uint64_t count);

  // At least `count` + kRoomSlack writable bytes; `count` is at most kMaxRoom.
  char* Room(std::size_t count) {
    if (count + kRoomSlack <= static_cast<std::size_t>(end_ - cursor_)) return cursor_;
    return RenewRoom(count);
  }
  // Keeps the first `used` bytes written at the last Room().
  void Advance(std::size_t used) {
    if (gathering_) {
      cursor_ += used;
    } else {
      KeepOnConsole(used);
    }
  }

  // Characters a new console line shows.
  std::size_t RoomOnNewLine() const { return static_cast<std::size_t>(writer_.lineWidth); }
  // A new line of `characters` characters, at most RoomOnNewLine(): NewLine() and Append(text) in one call.
  void WholeLine(std::string_view text, std::size_t characters);

  void End();

 private:
  void NewLineSlow();
  char* RenewRoom(std::size_t count);
  void KeepOnConsole(std::size_t used);
  void CommitGathered();

  LineWriter& writer_;
  bool gathering_;  // redirected standard output: nothing is cut or paged, so lines go straight in the buffer
  char* regionStart_ = nullptr;
  char* cursor_ = nullptr;
  char* end_ = nullptr;
  char* lineStart_ = nullptr;
  char* consoleRoom_ = nullptr;  // on the console, the room handed out last
  std::uint64_t lines_ = 0;
  std::uint64_t lineCommitted_ = 0;  // bytes of the current line committed with an earlier region
  std::unique_ptr<char[]> discarded_;  // the null device's room: written, never kept
  bool ended_ = false;
};

}  // namespace vorn
