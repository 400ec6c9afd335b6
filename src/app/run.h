// The state of one run, in one record that only the app's own functions take: the reports get narrow
// pieces of it.
#pragma once

#include <string>
#include <vector>

#include "app/console_route.h"
#include "app/run_options.h"
#include "bytes/file_reader.h"
#include "formats/file_kind.h"
#include "platform/platform.h"
#include "reports/line_writer.h"

namespace vorn {

// The file being handled and the words that name it.
struct CurrentFile {
  std::string directoryPart;
  std::string foundName;
  std::string currentPath;
  FileReader file;
  FileKind kind = FileKind::NotRecognised;
  bool recognised = false;  // by its content, not by the user's answer
  std::string_view typeNote;  // the listing's note for a kind its content decided
};

struct Run {
  Run(Platform platform, std::vector<std::string> arguments)
      : platform(platform),
        arguments(std::move(arguments)),
        writer(platform.output, platform.screen),
        terminal(platform.characters) {}

  Platform platform;
  std::vector<std::string> arguments;  // as the shell passed them, without the program name
  RunOptions options;
  LineWriter writer;
  TerminalCharacters terminal;  // how texts from files look on the screen and a console
  ConsoleMode consoleMode = ConsoleMode::Display;
  // A data output (an export) whose command asked for something it could not do: a bad option, no file
  // named, a named file skipped. Its exit status is then 2, as a script expects of a tool that did not do
  // all it was asked.
  bool dataOutputFailed = false;
  std::string currentArgument;
  CurrentFile current;
};

}  // namespace vorn
