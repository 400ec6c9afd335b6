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

std::string ConsoleName(Run& run, std::string_view name) {
  if (run.consoleMode == ConsoleMode::Display)
    return run.platform.screen.IsTerminal() ? run.terminal.Name(name) : std::string(name);
  return ShownName(run.writer, name);
}

}  // namespace vorn
