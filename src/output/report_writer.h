// The one route of report text to standard output: line breaks before each text, the 79-column cut and the
// page prompt on the console, and a word on standard error when a write fails.
#pragma once

#include <string_view>

#include "app/run.h"

namespace vorn {

constexpr std::int32_t kPageLength = 23;
constexpr std::int32_t kLineWidth = 79;
constexpr std::string_view kMorePrompt = "\r\n-- More --";

// Writes `breaks` (0, 1 or 2) line breaks, then `text`.
void ReportWriter(Run& run, int breaks, std::string_view text);

// Text built straight in the output buffer, for record lines: room for `count` bytes (at most kMaxReserve),
// to be ended by one of the two calls below. Nothing else may write in between.
char* BeginInPlace(Run& run, std::size_t count);

// Ends a text that the writer takes as ReportWriter(run, 0, text).
void EndTextInPlace(Run& run, std::size_t used);

// Ends many whole lines, each starting with its line break: allowed only where nothing is cut or paged
// (redirected output). Takes the bytes used, the number of lines and the length of the last line's text,
// and leaves the writer as that many ReportWriter(1, line) would.
bool LinesInPlaceAllowed(const Run& run);
void EndLinesInPlace(Run& run, std::size_t used, std::uint32_t lines, std::size_t lastLineLength);

// Flushes standard output at the end of the run, reporting a failure as any write does.
void FinishReportOutput(Run& run);

// The first failed write of the run is told on standard error and makes the exit status 1.
void NoteWriteResult(Run& run, bool complete);

}  // namespace vorn
