// The run loop. A problem with one file is told in the report and the loop goes on; only a help or a bad
// option ends the run early.
#include "app/run_loop.h"

#include "app/expand.h"
#include "app/options.h"
#include "app/questions.h"
#include "app/usage.h"
#include "formats/dbf_table.h"
#include "formats/idx_header.h"
#include "formats/ndx_header.h"
#include "formats/ntx_header.h"
#include "reports/index_reports.h"
#include "reports/record_dump.h"
#include "reports/structure_report.h"
#include "reports/type_listing.h"
#include "text/code_pages.h"
#include "text/text.h"

#include <array>

namespace vorn {
namespace {

// The code page a table's texts are shown in on a terminal: the one /cp: names, else the one a .cpg file of
// the same name beside it names (as GIS writers leave it), else the one its language driver byte names, else
// the DOS console's. Only a terminal needs it, so redirected output never looks for the .cpg file.
CodePage TableCodePage(Run& run, const DbfTable& table) {
  if (run.options.codePage) return *run.options.codePage;
  if (run.writer.terminal == nullptr) return DosCodePage();
  const CurrentFile& current = run.current;
  std::string stem = current.foundName.substr(0, current.foundName.rfind('.'));
  std::vector<std::string> cpg = run.platform.files.FindFiles(current.directoryPart + stem + ".CPG");
  if (!cpg.empty()) {
    FileReader file;
    if (OpenReader(file, run.platform.files, current.directoryPart + cpg.front())) {
      std::array<std::uint8_t, 80> line{};
      std::size_t length = ReadBytes(file, line);
      CloseReader(file);
      std::optional<CodePage> named =
          CodePageOfCpgLine(std::string_view(reinterpret_cast<const char*>(line.data()), length));
      if (named) return *named;
    }
  }
  return CodePageOfLanguageDriver(table.header.languageDriver).value_or(DosCodePage());
}

// Index key expressions have no code page of their own.
CodePage IndexCodePage(const Run& run) { return run.options.codePage.value_or(DosCodePage()); }

TableReading ReadingOf(const RunOptions& options) {
  return options.allVersions ? TableReading::Wide : TableReading::Plain;
}

DumpOptions DumpOptionsOf(const RunOptions& options, const CodePage& codePage) {
  DumpOptions dump;
  dump.reading = ReadingOf(options);
  dump.codePage = codePage;
  dump.layout = options.sdf ? RecordLayout::Sdf : options.delimited ? RecordLayout::Delimited : RecordLayout::Tabular;
  dump.delimiter = options.delimiter;
  dump.recordsOnly = options.dumpOnly;
  return dump;
}

// The label of a kind the content decided; a kind the user named at the question has none.
std::string_view TypeName(const CurrentFile& current) {
  const FileKindRow* row = KindRow(current.kind);
  return current.recognised && row != nullptr ? row->typeName : std::string_view();
}

void ReportByKind(Run& run) {
  CurrentFile& current = run.current;
  switch (current.kind) {
    case FileKind::Dbf: {
      DbfTable table = ReadDbfTable(current.file, ReadingOf(run.options));
      CodePage codePage = TableCodePage(run, table);
      ReportTableStructure(run.writer, table, current.foundName, run.options.dumpOnly, codePage,
                           ReadingOf(run.options));
      if (run.options.dump)
        DumpRecords(run.writer, run.platform.files, table, current.foundName, current.currentPath,
                    DumpOptionsOf(run.options, codePage));
      break;
    }
    case FileKind::Ntx:
      ReportNtxHeader(run.writer, ReadNtxHeader(current.file), TypeName(current), current.foundName,
                      IndexCodePage(run));
      break;
    case FileKind::Ndx:
      ReportNdxHeader(run.writer, ReadNdxHeader(current.file), TypeName(current), current.foundName,
                      IndexCodePage(run));
      break;
    case FileKind::Idx:
      // Only the wider recognition knows the FoxPro index; without it the answer "I" gives no report.
      if (run.options.allVersions)
        ReportIdxHeader(run.writer, ReadIdxHeader(current.file), TypeName(current), current.foundName,
                        IndexCodePage(run));
      break;
    case FileKind::Fdx:
    case FileKind::NotRecognised:
      break;  // no report for these
  }
}

void HandleFile(Run& run, const std::string& name) {
  CurrentFile& current = run.current;
  current.foundName = name;
  current.currentPath = current.directoryPart + name;
  if (!OpenReader(current.file, run.platform.files, current.currentPath)) {
    WriteOpenError(run.writer, current.currentPath);
    return;
  }
  Identification identification =
      IdentifyFile(current.file, run.options.allVersions ? Recognition::Wide : Recognition::Plain);
  current.kind = identification.kind;
  current.typeNote = identification.typeNote;
  current.recognised = current.kind != FileKind::NotRecognised;
  if (!current.recognised) {
    if (!run.options.autoSkip) {
      current.kind = AskForFileType(run);
      ReportByKind(run);
    }
  } else if (run.options.idOnly) {
    WriteListingLine(run.writer, current.foundName, KindRow(current.kind)->typeName, current.typeNote);
  } else {
    ReportByKind(run);
  }
  CloseReader(current.file);
}

// The directory the /id heading names: the one typed, or the current directory for an argument without one.
std::string ListingDirectory(Run& run) {
  if (!run.current.directoryPart.empty()) return run.current.directoryPart;
  return run.platform.files.CurrentDirectory() + run.platform.files.DirectorySeparator();
}

void HandleArgument(Run& run) {
  run.currentArgument = WithDefaultExtension(run.currentArgument);
  std::vector<std::string> names = run.platform.files.FindFiles(run.currentArgument);
  if (names.empty()) {
    ReportWriter(run.writer, 2, "No files found matching " + ShownName(run.writer, run.currentArgument) + "\r\n");
    return;
  }
  run.current.directoryPart = DirectoryPart(run.currentArgument);
  if (run.options.idOnly) WriteListingHeading(run.writer, ListingDirectory(run));
  for (const std::string& name : names) HandleFile(run, name);
  ReportWriter(run.writer, 1, "");
}

}  // namespace

int RunProgram(Run& run) {
  for (const std::string& argument : run.arguments) run.words.push_back(ToUpper(argument));
  AttachTerminal(run.writer, run.terminal);
  if (run.words.empty()) {
    ShowUsage(run);  // still in display mode: the usage reaches the screen even when output is redirected
  } else {
    run.consoleMode = ConsoleMode::StandardOutput;
    std::size_t word = 1;
    if (ReadOptions(run, word) == OptionOutcome::GoOn) {
      SetPause(run.writer, run.options.pause);
      for (; word <= run.words.size(); ++word) {
        run.currentArgument = CommandWord(run, word);
        HandleArgument(run);
      }
    }
  }
  FinishReportOutput(run.writer);
  return run.writer.writeFailed ? 1 : 0;
}

}  // namespace vorn
