// The state of one run, in one record handed to everything that needs it, so a test can build its own.
#pragma once

#include <string>
#include <vector>

#include "app/run_options.h"
#include "output/report_writer_state.h"
#include "platform/file_reader.h"
#include "platform/platform.h"

namespace vorn {

// The file being handled and the words that name it.
struct CurrentFile {
  std::string directoryPart;
  std::string foundName;
  std::string currentPath;
  FileReader file;
  char typeCode = ' ';
  std::string typeName;
  std::string typeNote;
};

struct Run {
  explicit Run(Platform& platform) : platform(platform) {}

  Platform& platform;
  RunOptions options;
  ReportWriterState writer;
  ConsoleMode consoleMode = ConsoleMode::Display;
  std::vector<std::string> words;  // the arguments, upper-cased
  std::string currentArgument;
  CurrentFile current;
  bool writeFailureReported = false;
  int exitStatus = 0;
};

}  // namespace vorn
