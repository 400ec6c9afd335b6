// The run loop. A problem with one file is told in the report and the loop goes on; only a help or a bad
// option ends the run early.
#include "app/run_loop.h"

#include "app/expand.h"
#include "app/options.h"
#include "app/usage.h"
#include "format/text.h"
#include "identify/file_kind.h"
#include "identify/type_listing.h"
#include "identify/unrecognised.h"
#include "index/ndx_header.h"
#include "index/ntx_header.h"
#include "output/report_writer.h"
#include "table/structure_report.h"

namespace vorn {
namespace {

void ReportByType(Run& run) {
  switch (run.current.typeCode) {
    case 'D': ReportTableStructure(run); break;
    case 'T': ReportNtxHeader(run); break;
    case 'N': ReportNdxHeader(run); break;
    default: break;  // FDX, IDX and any other answer have no report
  }
}

void HandleFile(Run& run, const std::string& name) {
  CurrentFile& current = run.current;
  current.foundName = name;
  current.currentPath = current.directoryPart + name;
  if (!OpenReader(current.file, run.platform, current.currentPath)) {
    WriteOpenError(run);
    return;
  }
  ClassifyFile(run);
  if (!IsRecognised(current)) {
    if (!run.options.autoSkip) {
      current.typeCode = AskForFileType(run);
      ReportByType(run);
    }
  } else if (run.options.idOnly) {
    WriteListingLine(run);
  } else {
    ReportByType(run);
  }
  CloseReader(current.file);
}

void HandleArgument(Run& run) {
  run.currentArgument = WithDefaultExtension(run.currentArgument);
  std::vector<std::string> names = run.platform.FindFiles(run.currentArgument);
  if (names.empty()) {
    ReportWriter(run, 2, "No files found matching " + run.currentArgument + "\r\n");
    return;
  }
  run.current.directoryPart = DirectoryPart(run.currentArgument);
  if (run.options.idOnly) WriteListingHeading(run);
  for (const std::string& name : names) HandleFile(run, name);
  ReportWriter(run, 1, "");
}

}  // namespace

int RunProgram(Run& run) {
  for (const std::string& argument : run.platform.Arguments()) run.words.push_back(ToUpper(argument));
  run.writer.redirected = !run.platform.StandardOutputIsCharacterDevice();
  if (run.words.empty()) {
    ShowUsage(run);  // still in display mode: the usage reaches the screen even when output is redirected
  } else {
    run.consoleMode = ConsoleMode::StandardOutput;
    std::size_t word = 1;
    if (ReadOptions(run, word) == OptionOutcome::GoOn) {
      for (; word <= run.words.size(); ++word) {
        run.currentArgument = CommandWord(run, word);
        HandleArgument(run);
      }
    }
  }
  FinishReportOutput(run);
  return run.exitStatus;
}

}  // namespace vorn
