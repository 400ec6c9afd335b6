// The line writer. Its counts run whether or not output is redirected; only the console uses them.
#include "reports/line_writer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>
#include <utility>

namespace vorn {
namespace {

constexpr std::string_view kBreaks = "\r\n\r\n\r\n\r\n";

std::string_view BreakText(int count) {
  return kBreaks.substr(0, static_cast<std::size_t>(std::clamp(count, 0, 4)) * 2);
}

// Past the page length every count behaves the same, so the count stops growing long before it could
// overflow on a table of billions of records.
constexpr std::int64_t kPageCountCeiling = 1 << 30;

std::int32_t AddLines(std::int32_t count, std::uint64_t lines) {
  std::uint64_t room = static_cast<std::uint64_t>(kPageCountCeiling - std::min<std::int64_t>(count, kPageCountCeiling));
  return static_cast<std::int32_t>(count + static_cast<std::int64_t>(std::min(lines, room)));
}

std::int32_t AddColumns(std::int32_t column, std::uint64_t characters) {
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(column) + characters, INT32_MAX));
}

bool Write(LineWriter& writer, std::string_view bytes) { return bytes.empty() || writer.output.Write(bytes); }

// The part of `text` that the console line still shows, and in `characters` how many characters that is.
std::string_view KeptOnLine(const LineWriter& writer, std::string_view text, std::uint64_t& characters) {
  std::size_t room = writer.lineHasRoom ? static_cast<std::size_t>(writer.lineWidth - writer.column) : 0;
  if (writer.terminal != nullptr) {
    std::size_t columns = 0;
    text = text.substr(0, writer.terminal->PrefixOfColumns(text, room, &columns));
    characters = columns;
    return text;
  }
  text = text.substr(0, PrefixOfCharacters(text, room, writer.countsUtf8));
  characters = CharacterCount(text, writer.countsUtf8);
  return text;
}

// One ReportWriter call, for callers that hold the writer. `known` is the number of characters of a text
// that the caller has already fitted to the line, or kNoLimit to have the text counted and cut here.
void WriteText(LineWriter& writer, int breaks, std::string_view text, std::size_t known = kNoLimit) {
  if (writer.outputHandle == OutputTarget::NullDevice) return;

  if (breaks > 0) {
    writer.column = 0;
    writer.lineHasRoom = true;
  }
  int fit = std::min(breaks, std::max(0, writer.pageLength - writer.pageLineCount));
  int rest = breaks - fit;
  int breaksToWrite = breaks;
  std::uint64_t characters = text.size();
  if (!writer.redirected) {
    if (known != kNoLimit) {
      characters = known;
    } else {
      text = KeptOnLine(writer, text, characters);
    }
    if (writer.pause && rest > 0) {
      std::string prompt(BreakText(fit));
      prompt += kMorePrompt;
      NoteWriteResult(writer, Write(writer, prompt) && writer.output.Flush());
      writer.screen.WaitKey(kMorePrompt.substr(2));
      writer.pageLineCount = 0;
      breaksToWrite = rest;
    }
  }
  writer.column = AddColumns(writer.column, characters);
  writer.lineHasRoom = writer.column < writer.lineWidth;
  writer.pageLineCount = AddLines(writer.pageLineCount, static_cast<std::uint64_t>(breaksToWrite));
  bool complete = Write(writer, BreakText(breaksToWrite));
  complete = Write(writer, text) && complete;
  NoteWriteResult(writer, complete);
}

}  // namespace

void NoteWriteResult(LineWriter& writer, bool complete) {
  if (complete || writer.writeFailed) return;
  writer.writeFailed = true;
  writer.output.WriteError("\r\n\r\nError writing to redirected file\r\n");
}

LineWriter::LineWriter(ReportOutput& output, Screen& screen)
    : output(output), screen(screen), redirected(!output.IsCharacterDevice()) {
  TerminalSize size = screen.Size();
  if (size.columns > 0) lineWidth = std::max(1, size.columns - 1);
  if (size.rows > 0) pageLength = std::max(1, size.rows - 2);
}

void SetPause(LineWriter& writer, bool pause) { writer.pause = pause; }

void AttachTerminal(LineWriter& writer, TerminalCharacters& terminal) {
  if (writer.redirected) return;
  writer.terminal = &terminal;
  writer.countsUtf8 = terminal.CountsUtf8();
}

std::string ShownText(LineWriter& writer, std::string_view bytes, const CodePage& codePage) {
  return writer.terminal == nullptr ? std::string(bytes) : writer.terminal->Text(bytes, codePage);
}

std::string ShownName(LineWriter& writer, std::string_view name) {
  return writer.terminal == nullptr ? std::string(name) : writer.terminal->Name(name);
}

std::size_t ShownColumns(LineWriter& writer, std::string_view shown) {
  return writer.terminal == nullptr ? shown.size() : writer.terminal->Columns(shown);
}

void ReportWriter(LineWriter& writer, int breaks, std::string_view text) {
  assert(!writer.linesInPlaceOpen && "a LinesInPlace holds the writer");
  WriteText(writer, breaks, text);
}

void WriteUncounted(LineWriter& writer, std::string_view text) {
  assert(!writer.linesInPlaceOpen && "a LinesInPlace holds the writer");
  NoteWriteResult(writer, Write(writer, text));
}

void WriteProblem(LineWriter& writer, std::string_view line) {
  assert(!writer.linesInPlaceOpen && "a LinesInPlace holds the writer");
  NoteWriteResult(writer, writer.output.WriteError(line));
}

OutputTarget SwitchTarget(LineWriter& writer, OutputTarget target) {
  assert(!writer.linesInPlaceOpen && "a LinesInPlace holds the writer");
  return std::exchange(writer.outputHandle, target);
}

void FinishReportOutput(LineWriter& writer) { NoteWriteResult(writer, writer.output.Flush()); }

LinesInPlace::LinesInPlace(LineWriter& writer)
    : writer_(writer), gathering_(writer.redirected && writer.outputHandle == OutputTarget::StandardOutput) {
  assert(!writer.linesInPlaceOpen && "a LinesInPlace holds the writer");
  writer_.linesInPlaceOpen = true;
  if (writer_.outputHandle == OutputTarget::NullDevice) {
    discarded_ = std::make_unique<char[]>(kMaxReserve);
    cursor_ = discarded_.get();
    end_ = cursor_ + kMaxReserve;
  }
}

void LinesInPlace::CommitGathered() {
  if (regionStart_ == nullptr) return;
  NoteWriteResult(writer_, writer_.output.Commit(static_cast<std::size_t>(cursor_ - regionStart_)));
  regionStart_ = cursor_ = end_ = lineStart_ = nullptr;
}

char* LinesInPlace::RenewRoom(std::size_t count) {
  assert(count <= kMaxRoom);
  // On the console each room is taken from the output buffer afresh, and Advance() keeps what the cut leaves.
  if (!gathering_) return consoleRoom_ = writer_.output.Reserve(count + kRoomSlack).data();
  lineCommitted_ += static_cast<std::size_t>(cursor_ - lineStart_);
  CommitGathered();
  std::span<char> room = writer_.output.Reserve(count + kRoomSlack);
  regionStart_ = cursor_ = lineStart_ = room.data();
  end_ = room.data() + room.size();
  return cursor_;
}

void LinesInPlace::KeepOnConsole(std::size_t used) {
  if (writer_.outputHandle == OutputTarget::NullDevice) return;
  std::uint64_t characters = 0;
  std::size_t kept = KeptOnLine(writer_, std::string_view(consoleRoom_, used), characters).size();
  writer_.column = AddColumns(writer_.column, characters);
  writer_.lineHasRoom = writer_.column < writer_.lineWidth;
  NoteWriteResult(writer_, writer_.output.Commit(kept));
}

void LinesInPlace::NewLineSlow() {
  if (!gathering_) {
    WriteText(writer_, 1, "");
    return;
  }
  RenewRoom(2);
  NewLine();
}

void LinesInPlace::WholeLine(std::string_view text, std::size_t characters) {
  if (!gathering_) {
    WriteText(writer_, 1, text, characters);
    return;
  }
  NewLine();
  Append(text);
}

void LinesInPlace::Append(std::string_view text) {
  if (!gathering_) {
    WriteText(writer_, 0, text);
    return;
  }
  while (!text.empty()) {
    if (cursor_ == end_) RenewRoom(1);
    std::size_t piece = std::min(text.size(), static_cast<std::size_t>(end_ - cursor_));
    std::memcpy(cursor_, text.data(), piece);
    cursor_ += piece;
    text.remove_prefix(piece);
  }
}

void LinesInPlace::Fill(char fill, std::uint64_t count) {
  if (!gathering_) {
    // The console keeps at most a line's width of it.
    std::string line(static_cast<std::size_t>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(writer_.lineWidth))), fill);
    WriteText(writer_, 0, line);
    return;
  }
  while (count > 0) {
    if (cursor_ == end_) RenewRoom(1);
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, static_cast<std::uint64_t>(end_ - cursor_)));
    std::memset(cursor_, fill, piece);
    cursor_ += piece;
    count -= piece;
  }
}

void LinesInPlace::End() {
  if (ended_) return;
  ended_ = true;
  writer_.linesInPlaceOpen = false;
  if (!gathering_) return;
  std::uint64_t lastLine = lineCommitted_ + static_cast<std::size_t>(cursor_ - lineStart_);
  CommitGathered();
  if (lines_ > 0) {
    writer_.pageLineCount = AddLines(writer_.pageLineCount, lines_);
    writer_.column = AddColumns(0, lastLine);
  } else {
    writer_.column = AddColumns(writer_.column, lastLine);
  }
  writer_.lineHasRoom = writer_.column < writer_.lineWidth;
}

}  // namespace vorn
