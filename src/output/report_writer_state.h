// Where the report output stands: its target, and the page and line counts that paging and cutting use.
#pragma once

#include <cstdint>

namespace vorn {

enum class OutputTarget { StandardOutput, NullDevice };

struct ReportWriterState {
  OutputTarget outputHandle = OutputTarget::StandardOutput;
  bool redirected = false;
  std::int32_t pageLineCount = -1;
  std::int32_t column = 0;
  bool lineHasRoom = true;
};

// Console messages go to the screen (display) or to standard output.
enum class ConsoleMode { Display, StandardOutput };

}  // namespace vorn
