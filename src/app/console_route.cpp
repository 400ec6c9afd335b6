// The console route picks the screen or standard output by the run's console mode.
#include "app/console_route.h"

#include "app/run.h"

namespace vorn {

void ConsoleWrite(Run& run, std::string_view text) {
  if (run.consoleMode == ConsoleMode::Display) {
    run.platform.screen.ScreenWrite(text);
  } else {
    WriteUncounted(run.writer, text);
  }
}

}  // namespace vorn
