// The report writer. Its counts run on whether or not output is redirected; only the console uses them.
#include "output/report_writer.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr std::string_view kBreaks = "\r\n\r\n\r\n\r\n";

std::string_view BreakText(int count) {
  return kBreaks.substr(0, static_cast<std::size_t>(std::clamp(count, 0, 4)) * 2);
}

bool Write(Run& run, std::string_view bytes) {
  return bytes.empty() || run.platform.WriteStandardOutput(bytes);
}

// Past the page length every count behaves the same, so the count stops growing long before it could
// overflow on a table of billions of records.
constexpr std::int32_t kPageCountCeiling = 1 << 30;

std::int32_t AddLines(std::int32_t count, std::uint32_t lines) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{count} + lines, kPageCountCeiling));
}

std::int32_t AddColumns(std::int32_t column, std::size_t characters) {
  return static_cast<std::int32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(column) + characters, INT32_MAX));
}

}  // namespace

void NoteWriteResult(Run& run, bool complete) {
  if (complete || run.writeFailureReported) return;
  run.writeFailureReported = true;
  run.exitStatus = 1;
  run.platform.WriteStandardError("\r\n\r\nError writing to redirected file\r\n");
}

void ReportWriter(Run& run, int breaks, std::string_view text) {
  ReportWriterState& state = run.writer;
  if (state.outputHandle == OutputTarget::NullDevice) return;

  if (breaks > 0) {
    state.column = 0;
    state.lineHasRoom = true;
  }
  int fit = std::min(breaks, std::max(0, kPageLength - state.pageLineCount));
  int rest = breaks - fit;
  int breaksToWrite = breaks;
  if (!state.redirected) {
    if (state.lineHasRoom) {
      text = text.substr(0, static_cast<std::size_t>(kLineWidth - state.column));
    } else {
      text = {};
    }
    if (run.options.pause && rest > 0) {
      std::string prompt(BreakText(fit));
      prompt += kMorePrompt;
      NoteWriteResult(run, Write(run, prompt) && run.platform.FlushStandardOutput());
      run.platform.WaitKey();
      state.pageLineCount = 0;
      breaksToWrite = rest;
    }
  }
  state.column = AddColumns(state.column, text.size());
  state.lineHasRoom = state.column < kLineWidth;
  state.pageLineCount = AddLines(state.pageLineCount, static_cast<std::uint32_t>(breaksToWrite));
  bool complete = Write(run, BreakText(breaksToWrite));
  complete = Write(run, text) && complete;
  NoteWriteResult(run, complete);
}

char* BeginInPlace(Run& run, std::size_t count) { return run.platform.ReserveStandardOutput(count); }

void EndTextInPlace(Run& run, std::size_t used) {
  ReportWriterState& state = run.writer;
  if (state.outputHandle == OutputTarget::NullDevice) {
    used = 0;
  } else if (!state.redirected) {
    used = state.lineHasRoom ? std::min<std::size_t>(used, static_cast<std::size_t>(kLineWidth - state.column)) : 0;
  }
  state.column = AddColumns(state.column, used);
  state.lineHasRoom = state.column < kLineWidth;
  NoteWriteResult(run, run.platform.CommitStandardOutput(used));
}

bool LinesInPlaceAllowed(const Run& run) {
  return run.writer.redirected && run.writer.outputHandle == OutputTarget::StandardOutput;
}

void EndLinesInPlace(Run& run, std::size_t used, std::uint32_t lines, std::size_t lastLineLength) {
  ReportWriterState& state = run.writer;
  if (lines > 0) {
    state.pageLineCount = AddLines(state.pageLineCount, lines);
    state.column = AddColumns(0, lastLineLength);
  } else {
    state.column = AddColumns(state.column, used);
  }
  state.lineHasRoom = state.column < kLineWidth;
  NoteWriteResult(run, run.platform.CommitStandardOutput(used));
}

void FinishReportOutput(Run& run) { NoteWriteResult(run, run.platform.FlushStandardOutput()); }

}  // namespace vorn
