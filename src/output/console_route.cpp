// The console route picks the screen or standard output by the run's console mode.
#include "output/console_route.h"

#include "output/report_writer.h"

namespace vorn {

void ConsoleWrite(Run& run, std::string_view text) {
  if (run.consoleMode == ConsoleMode::Display) {
    run.platform.ScreenWrite(text);
  } else {
    NoteWriteResult(run, run.platform.WriteStandardOutput(text));
  }
}

}  // namespace vorn
