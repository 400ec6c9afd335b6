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
  state.column += static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX - state.column));
  state.lineHasRoom = state.column < kLineWidth;
  state.pageLineCount += breaksToWrite;
  bool complete = Write(run, BreakText(breaksToWrite));
  complete = Write(run, text) && complete;
  NoteWriteResult(run, complete);
}

char* BeginTextInPlace(Run& run, std::size_t count) { return run.platform.ReserveStandardOutput(count); }

void EndTextInPlace(Run& run, std::size_t used) {
  ReportWriterState& state = run.writer;
  if (state.outputHandle == OutputTarget::NullDevice) {
    used = 0;
  } else if (!state.redirected) {
    used = state.lineHasRoom ? std::min<std::size_t>(used, static_cast<std::size_t>(kLineWidth - state.column)) : 0;
  }
  state.column += static_cast<std::int32_t>(std::min<std::size_t>(used, INT32_MAX - state.column));
  state.lineHasRoom = state.column < kLineWidth;
  NoteWriteResult(run, run.platform.CommitStandardOutput(used));
}

void FinishReportOutput(Run& run) { NoteWriteResult(run, run.platform.FlushStandardOutput()); }

}  // namespace vorn
