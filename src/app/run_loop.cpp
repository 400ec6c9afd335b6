// The run loop. A problem with one file is told in the report and the loop goes on; only a help or a bad
// option ends the run early.
#include "app/run_loop.h"

#include "app/expand.h"
#include "app/options.h"
#include "app/questions.h"
#include "app/usage.h"
#include "formats/database_container.h"
#include "formats/dbf_table.h"
#include "formats/dbf_versions.h"
#include "formats/foxpro_tables.h"
#include "formats/idx_header.h"
#include "formats/memo_file.h"
#include "formats/ndx_header.h"
#include "formats/ntx_header.h"
#include "formats/record_fields.h"
#include "formats/table_code_page.h"
#include "formats/table_companions.h"
#include "reports/index_reports.h"
#include "reports/record_dump.h"
#include "reports/structure_report.h"
#include "reports/table_check.h"
#include "reports/table_export.h"
#include "reports/type_listing.h"
#include "text/code_pages.h"
#include "text/name_pattern.h"
#include "text/text.h"

#include <algorithm>
#include <exception>
#include <new>
#include <array>

namespace vorn {
namespace {

// The current file's name without its extension.
std::string Stem(const CurrentFile& current) { return current.foundName.substr(0, current.foundName.rfind('.')); }

// The file of the name `wanted` in `directory`, found by its literal name, case-blind, as the search orders
// them; empty when there is none. A "*" or "?" in the name is searched for as one character of any kind and
// then compared, so it never matches another file.
std::string FileNamedIn(Run& run, const std::string& directory, const std::string& wanted) {
  std::string pattern = wanted;
  std::replace(pattern.begin(), pattern.end(), '*', '?');
  for (std::string_view name : run.platform.files.FindFiles(directory + pattern))
    if (EqualsCaseBlind(name, wanted)) return directory + std::string(name);
  return std::string();
}

// The file beside the current one of the same name with `extension` (".CPG").
std::string SiblingPath(Run& run, std::string_view extension) {
  return FileNamedIn(run, run.current.directoryPart, Stem(run.current) + std::string(extension));
}

// The code page a table's texts are shown in on a terminal. Only a terminal needs it, so redirected output
// looks for the .cpg file only when asked to. `byTexts`: when nothing names a code page, the texts' bytes
// (the memos' in `memo` too) choose between UTF-8 and the DOS console's (the wider reading and the exports).
TableCodePage TableCodePageOf(Run& run, const DbfTable& table, bool evenRedirected, bool byTexts,
                              MemoFile* memo = nullptr) {
  if (!run.options.codePage && run.writer.terminal == nullptr && !evenRedirected) return {DosCodePage(), {}, {}, {}};
  std::string cpg = run.options.codePage ? std::string() : SiblingPath(run, ".CPG");
  TableCodePage choice = ChooseTableCodePage(run.options.codePage, table.header.languageDriver, run.platform.files,
                                             cpg, run.platform.characters);
  if (byTexts && !run.options.codePage && cpg.empty() && table.header.languageDriver == 0) {
    StoredTextBytes bytes = ClassifyStoredTexts(run.current.file, table, memo);
    if (bytes != StoredTextBytes::Ascii) choice.chosenByTexts = bytes;
    if (bytes == StoredTextBytes::Utf8) choice.codePage = *CodePageOfOption("utf8");
  }
  return choice;
}

// The wider report's note on a code page the texts chose.
std::string TextsChoiceNote(const TableCodePage& choice) {
  if (choice.chosenByTexts == StoredTextBytes::Utf8)
    return "Note: nothing names the table's code page, and its texts are valid UTF-8: they are read as UTF-8.";
  return "Note: nothing names the table's code page, and its texts are not UTF-8: they are read as code page " +
         DosCodePage().name.substr(2) + ".";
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
  dump.selection = options.selection;
  return dump;
}

// The label of a kind the content decided; a kind the user named at the question has none.
std::string_view TypeName(const CurrentFile& current) {
  const FileKindRow* row = KindRow(current.kind);
  return current.recognised && row != nullptr ? row->typeName : std::string_view();
}

// A sibling's name as the notes show it: the table's stem, and the extension in the case of the table's own.
std::string SiblingName(Run& run, std::string_view upperExtension) {
  const CurrentFile& current = run.current;
  std::string stem = Stem(current);
  std::string_view tableExtension = std::string_view(current.foundName).substr(stem.size());
  bool lower = std::any_of(tableExtension.begin(), tableExtension.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return ShownName(run.writer, stem + (lower ? ToLower(upperExtension) : std::string(upperExtension)));
}

// What the files beside a table say against its header, for the wider report: the index its header
// promises or denies, a Visual FoxPro table's memo file and container flag, and the shapes a shapefile's
// index counts against the table's records.
void AddCompanionNotes(Run& run, const DbfTable& table, std::vector<std::string>& notes) {
  PromisedIndex promised = PromisedIndexOf(table);
  bool cdx = !SiblingPath(run, ".CDX").empty();
  bool mdx = !SiblingPath(run, ".MDX").empty();
  if (promised.cdx && !cdx)
    notes.push_back("Note: the header says a structural index " + SiblingName(run, ".CDX") + " is beside the table; there is none.");
  if (promised.mdx && !mdx)
    notes.push_back("Note: the header says a production index " + SiblingName(run, ".MDX") + " is beside the table; there is none.");
  if (promised.either && !cdx && !mdx)
    notes.push_back("Note: the header says an index (" + SiblingName(run, ".CDX") + " or " + SiblingName(run, ".MDX") +
                    ") is beside the table; there is none.");
  if (cdx && !promised.cdx && !promised.either)
    notes.push_back("Note: " + SiblingName(run, ".CDX") + " is beside the table, and its header says it has no structural index.");
  if (mdx && !promised.mdx && !promised.either)
    notes.push_back("Note: " + SiblingName(run, ".MDX") + " is beside the table, and its header says it has no production index.");
  VisualFoxProFlags flags = VisualFoxProFlagsOf(table);
  if (IsVisualFoxProVersion(table.header.version)) {
    const FoxProTableKind* kind = FoxProTableKindOf(run.current.foundName);
    std::string_view memoExtension = kind != nullptr ? kind->memoExtension : kFoxProMemoExtension;
    bool memo = !SiblingPath(run, memoExtension).empty();
    if (flags.memo && !memo)
      notes.push_back("Note: the header says the table has a memo file " + SiblingName(run, memoExtension) +
                      "; there is none beside it.");
    if (!flags.memo && memo)
      notes.push_back("Note: " + SiblingName(run, memoExtension) +
                      " is beside the table, and its header says it has no memo field.");
    bool containerName = kind != nullptr && kind->extension == ".DBC";
    if (flags.container && !containerName)
      notes.push_back("Note: the header says the table is a database container, and its name is not a .dbc's.");
    if (!flags.container && containerName)
      notes.push_back("Note: the table is named as a database container, and its header says it is none.");
  }
  std::string shx = SiblingPath(run, ".SHX");
  FileReader reader;
  if (!shx.empty() && OpenReader(reader, run.platform.files, shx)) {
    std::optional<std::uint64_t> shapes = ShapeCountOfShx(reader);
    if (shapes && *shapes != table.header.recordCount)
      notes.push_back("Note: " + ShownName(run.writer, shx.substr(run.current.directoryPart.size())) + " counts " +
                      std::to_string(*shapes) + " shapes, the table " + std::to_string(table.header.recordCount) +
                      " records.");
  }
}

// The file `path` names relative to the table's directory, its last part found case-blind; empty when there
// is none. Only a relative path is followed: a table's bytes never lead outside its own folder tree's form.
std::string FileBesideByPath(Run& run, std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || path[0] == '/' || path.find(':') != std::string::npos) return std::string();
  std::size_t slash = path.rfind('/');
  std::string directory = run.current.directoryPart + (slash == std::string::npos ? "" : path.substr(0, slash + 1));
  return FileNamedIn(run, directory, slash == std::string::npos ? path : path.substr(slash + 1));
}

// The long field names a table's database container gives it, applied to `table`; the stored names stay
// (and `problem` says why) when the container is not found or does not fit the table. A free table, and
// /short, keep the stored names without a word.
struct LongNaming {
  std::vector<std::string> storedNames;  // the names the long ones replaced, in field order; empty for none
  std::string container;                 // the container's name as shown
  std::string problem;
};
LongNaming ApplyContainerNames(Run& run, DbfTable& table) {
  LongNaming naming;
  if (run.options.shortNames) return naming;
  std::string backlink = BacklinkOf(run.current.file, table);
  if (backlink.empty()) return naming;
  // Named terminal-safe: the backlink's bytes are the file's, and the problem goes to standard error too.
  std::string shownLink = run.terminal.Name(backlink);
  // Beside the table by its name first, as folders are copied whole, then by the path as stored.
  std::size_t slash = backlink.find_last_of("/\\");
  std::string path = FileBesideByPath(run, slash == std::string::npos ? backlink : backlink.substr(slash + 1));
  if (path.empty()) path = FileBesideByPath(run, backlink);
  if (path.empty()) {
    naming.problem = "its database container " + shownLink + " is not beside it; the stored field names are used";
    return naming;
  }
  naming.container = run.terminal.Name(path.substr(run.current.directoryPart.size()));
  FileReader container;
  if (!OpenReader(container, run.platform.files, path)) {
    naming.problem = "its database container " + naming.container + " cannot be opened; the stored field names are used";
    return naming;
  }
  ContainerNames names = ReadContainerNames(container, Stem(run.current), table.fields.size());
  std::string misfit = names.problem.empty() ? LongNamesMisfit(table, names.names) : names.problem;
  if (!misfit.empty()) {
    naming.problem = "its database container " + naming.container + " " + misfit + "; the stored field names are used";
    return naming;
  }
  std::size_t n = 0;
  for (FieldDescriptor& field : table.fields) {
    if (field.type == '0') continue;
    naming.storedNames.push_back(field.name);
    field.name = names.names[n++];
  }
  return naming;
}

// The wider report's notes on long names: the stored name of each field whose long name is another.
void AddLongNameNotes(Run& run, const DbfTable& table, const LongNaming& naming, std::vector<std::string>& notes) {
  if (!naming.problem.empty()) notes.push_back("Note: " + naming.problem + ".");
  std::size_t n = 0;
  for (const FieldDescriptor& field : table.fields) {
    if (field.type == '0' || n >= naming.storedNames.size()) continue;
    const std::string& stored = naming.storedNames[n++];
    if (!EqualsCaseBlind(stored, field.name))
      notes.push_back("Note: " + ShownText(run.writer, field.name, DosCodePage()) + " (from " + naming.container +
                      ") is stored as " + ShownText(run.writer, stored, DosCodePage()) + ".");
  }
}

MemoSource FindMemoSource(Run& run, const DbfTable& table, MemoFile& memo);

void ReportTable(Run& run) {
  CurrentFile& current = run.current;
  DbfTable table = ReadDbfTable(current.file, ReadingOf(run.options));
  LongNaming naming;
  if (run.options.allVersions) naming = ApplyContainerNames(run, table);
  // The wider report notes a .cpg file it cannot follow, so it looks for one even when redirected;
  // redirected output still holds the stored bytes.
  // The wider reading lets the memos' texts choose a code page too, as the exports do; only a table whose
  // header names none needs its memo file for that.
  MemoFile memo;
  MemoSource memos;
  if (run.options.allVersions && !run.options.codePage && table.header.languageDriver == 0)
    memos = FindMemoSource(run, table, memo);
  TableCodePage choice = TableCodePageOf(run, table, run.options.allVersions, run.options.allVersions, memos.file);
  CodePage codePage = run.writer.terminal == nullptr && !run.options.codePage ? DosCodePage() : choice.codePage;
  std::vector<std::string> notes;
  if (!choice.cpgPath.empty())
    notes.push_back("Note: " + CpgProblem(choice, ShownName(run.writer, choice.cpgPath)) + ".");
  if (choice.chosenByTexts) notes.push_back(TextsChoiceNote(choice));
  if (run.options.allVersions) AddCompanionNotes(run, table, notes);
  if (run.options.allVersions) AddLongNameNotes(run, table, naming, notes);
  ReportTableStructure(run.writer, table, current.foundName, run.options.dumpOnly, codePage,
                       ReadingOf(run.options), notes);
  if (run.options.dump) {
    DumpOptions dump = DumpOptionsOf(run.options, codePage);
    // Conditions compare a table's texts in its own code page, wherever the output goes.
    // The wider reading chose it already, redirected or not; its texts are not read twice.
    if (!run.options.selection.conditions.empty())
      dump.storedCodePage = run.options.allVersions ? choice.codePage : TableCodePageOf(run, table, true, false).codePage;
    dump.characters = &run.platform.characters;
    if (!DumpRecords(run.writer, run.platform.files, table, current.foundName, current.currentPath, dump, run.terminal))
      run.dataOutputFailed = true;
  }
}

void ReportNtx(Run& run) {
  ReportNtxHeader(run.writer, ReadNtxHeader(run.current.file), TypeName(run.current), run.current.foundName,
                  IndexCodePage(run));
}

void ReportNdx(Run& run) {
  ReportNdxHeader(run.writer, ReadNdxHeader(run.current.file), TypeName(run.current), run.current.foundName,
                  IndexCodePage(run));
}

void ReportIdx(Run& run) {
  ReportIdxHeader(run.writer, ReadIdxHeader(run.current.file), TypeName(run.current), run.current.foundName,
                  IndexCodePage(run));
}

void ReportCdx(Run& run) {
  ReportCdxIndex(run.writer, run.current.file, TypeName(run.current), run.current.foundName, IndexCodePage(run));
}

void ReportMdx(Run& run) {
  ReportMdxIndex(run.writer, run.current.file, TypeName(run.current), run.current.foundName, IndexCodePage(run));
}

// The report of each kind of the kind table; null for a kind that has none.
struct KindReport {
  FileKind kind;
  void (*report)(Run& run);
};
constexpr KindReport kKindReports[] = {
    {FileKind::Dbf, ReportTable}, {FileKind::Ntx, ReportNtx}, {FileKind::Ndx, ReportNdx},
    {FileKind::Fdx, nullptr},     {FileKind::Idx, ReportIdx}, {FileKind::Cdx, ReportCdx},
    {FileKind::Mdx, ReportMdx},
};
constexpr bool EveryKindHasItsReportRow() {
  if (std::size(kKindReports) != kFileKinds.size()) return false;
  for (std::size_t i = 0; i < kFileKinds.size(); ++i)
    if (kKindReports[i].kind != kFileKinds[i].kind) return false;
  return true;
}
static_assert(EveryKindHasItsReportRow(), "a row of kKindReports for each row of kFileKinds, in its order");

void ReportByKind(Run& run) {
  const FileKindRow* row = KindRow(run.current.kind);
  if (row == nullptr) return;
  // A kind only the wider recognition knows gives no report without it, even when the user names it.
  if (row->wideOnly && !run.options.allVersions) return;
  void (*report)(Run&) = kKindReports[static_cast<std::size_t>(row - kFileKinds.data())].report;
  if (report != nullptr) report(run);
}

// One line on standard error, for the exports, whose standard output holds nothing but data.
void TellProblem(Run& run, std::string_view path, std::string_view problem) {
  WriteProblem(run.writer, "vorn: " + run.terminal.Name(path) + ": " + std::string(problem) + "\n");
}

// A file named on the command line that the export passes over.
void TellSkipped(Run& run, std::string_view path, std::string_view problem) {
  TellProblem(run, path, problem);
  run.dataOutputFailed = true;
}

// The memo file beside the table: the same name with .fpt (FoxPro and Visual FoxPro) or .dbt, found
// case-blind; the other extension is tried too, as writers do not always follow the version byte. Visual
// FoxPro's own tables (a form's .scx) have a memo file of their own extension (.sct), of FoxPro's form.
MemoSource FindMemoSource(Run& run, const DbfTable& table, MemoFile& memo) {
  MemoSource source;
  if (!HasMemoFields(table)) return source;
  const CurrentFile& current = run.current;
  std::string stem = Stem(current);
  std::array<std::string_view, 2> extensions = MemoExtensionsFor(table.header.version);
  const FoxProTableKind* foxProKind = FoxProTableKindOf(current.foundName);
  if (foxProKind != nullptr) extensions = {foxProKind->memoExtension, kFoxProMemoExtension};
  for (std::string_view extension : extensions) {
    std::string path = SiblingPath(run, extension);
    if (path.empty()) continue;
    bool foxProForm = extension == kFoxProMemoExtension || (foxProKind != nullptr && extension == foxProKind->memoExtension);
    if (!OpenMemoFile(memo, run.platform.files, path, foxProForm)) {
      source.missing = "its memo file " + run.terminal.Name(path) + " cannot be opened";
      return source;
    }
    source.file = &memo;
    return source;
  }
  // Named in the case of the table's own extension, as the user will look for it.
  std::string_view tableExtension = std::string_view(current.foundName).substr(stem.size());
  bool lower = std::any_of(tableExtension.begin(), tableExtension.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  auto shown = [&](std::string_view extension) { return stem + (lower ? std::string(extension) : ToUpper(extension)); };
  // Something of the memo file's name that the search passed over: say what it is, not that it is missing.
  for (std::string_view upper : extensions) {
    std::string extension = ToLower(upper);
    const char* what = nullptr;
    switch (run.platform.files.KindOfEntry(current.directoryPart + stem + extension)) {
      case EntryKind::Directory: what = "a directory"; break;
      case EntryKind::Fifo: what = "a FIFO"; break;
      case EntryKind::Device: what = "a device"; break;
      case EntryKind::Other: what = "not a regular file"; break;
      case EntryKind::None:
      case EntryKind::Regular: break;
    }
    if (what == nullptr) continue;
    source.missing = "its memo file " + run.terminal.Name(shown(extension)) + " is " + what;
    return source;
  }
  source.missing = "no memo file " + run.terminal.Name(shown(ToLower(extensions[0]))) + " beside it";
  return source;
}

// A table as the exports and the check read it: read wide, its container's long names given, its memo file
// found, and its code page chosen (by its texts and memos too, when nothing names one), what it has to tell
// said on standard error. Filled in place: `memos` points at `memo`.
struct DataTable {
  DbfTable table;
  MemoFile memo;
  MemoSource memos;
  TableCodePage choice;
};
void ReadDataTable(Run& run, DataTable& read) {
  CurrentFile& current = run.current;
  read.table = ReadDbfTable(current.file, TableReading::Wide);
  LongNaming naming = ApplyContainerNames(run, read.table);
  if (!naming.problem.empty()) TellProblem(run, current.currentPath, naming.problem);
  read.memos = FindMemoSource(run, read.table, read.memo);
  read.choice = TableCodePageOf(run, read.table, true, true, read.memos.file);
  if (!read.choice.cpgPath.empty())
    TellProblem(run, current.currentPath, CpgProblem(read.choice, run.terminal.Name(read.choice.cpgPath)));
}

void ExportTable(Run& run) {
  CurrentFile& current = run.current;
  DataTable read;
  ReadDataTable(run, read);
  const DbfTable& table = read.table;
  ExportText text(run.platform.characters, read.choice.codePage, !run.writer.redirected);
  ExportOptions options;
  options.format = *run.options.exportFormat;
  if (options.format == ExportFormat::Postgres && run.options.insertRows) options.format = ExportFormat::PostgresInserts;
  options.separator = run.options.csvSeparator;
  options.withDeleted = run.options.withDeleted;
  options.tableName = run.options.tableName.value_or(SqlTableName(current.foundName));
  options.dropTable = run.options.dropTable;
  options.appendRows = run.options.appendRows;
  options.blankNull = run.options.blankNull;
  options.selection = run.options.selection;
  // A table not written is a file skipped, as a script expects to be told.
  if (!ExportRecords(run.writer, run.platform.files, table, current.currentPath, run.terminal, read.memos, text,
                     options))
    run.dataOutputFailed = true;
}

// The check of a table: what is wrong in it, as a report or JSON Lines; a table with findings makes the exit
// status 2, as a script that checks many tables expects.
void CheckTableFile(Run& run) {
  CurrentFile& current = run.current;
  DataTable read;
  ReadDataTable(run, read);
  ExportText text(run.platform.characters, read.choice.codePage, false);
  CheckOptions options;
  options.json = run.options.checkJson;
  options.withDeleted = run.options.withDeleted;
  options.selection = run.options.selection;
  if (CheckTable(run.writer, run.platform.files, read.table, current.foundName, current.currentPath, run.terminal,
                 read.memos, read.choice.codePage, text, options) != CheckOutcome::Clean)
    run.dataOutputFailed = true;
}

// An export, and the check, take tables only, as /x recognises them; anything else is told on standard error.
void ExportFile(Run& run) {
  CurrentFile& current = run.current;
  if (!OpenReader(current.file, run.platform.files, current.currentPath)) {
    TellSkipped(run, current.currentPath, "cannot be opened");
    return;
  }
  if (IdentifyFile(current.file, Recognition::Wide).kind == FileKind::Dbf) {
    if (run.options.check) {
      CheckTableFile(run);
    } else {
      ExportTable(run);
    }
  } else {
    TellSkipped(run, current.currentPath, "not a table, skipped");
  }
  CloseReader(current.file);
}

void HandleFile(Run& run, std::string_view name) {
  CurrentFile& current = run.current;
  current.foundName = name;
  current.currentPath = current.directoryPart + std::string(name);
  if (run.options.exportFormat || run.options.check) {
    ExportFile(run);
    return;
  }
  if (!OpenReader(current.file, run.platform.files, current.currentPath)) {
    WriteOpenError(run.writer, current.currentPath);
    return;
  }
  Identification identification =
      IdentifyFile(current.file, run.options.allVersions ? Recognition::Wide : Recognition::Plain);
  current.kind = identification.kind;
  current.typeNote = identification.typeNote;
  // The wider listing names what a Visual FoxPro table of its own holds, as its extension says.
  if (run.options.allVersions && current.kind == FileKind::Dbf)
    if (const FoxProTableKind* foxProKind = FoxProTableKindOf(name)) current.typeNote = foxProKind->typeNote;
  current.recognised = current.kind != FileKind::NotRecognised;
  if (!current.recognised) {
    if (!run.options.autoSkip) {
      // A file that only the wider tests know: the warning says what /x would read it as.
      std::string wideType;
      if (!run.options.allVersions) {
        Identification wide = IdentifyFile(current.file, Recognition::Wide);
        if (const FileKindRow* row = KindRow(wide.kind))
          wideType = std::string(row->typeName) + " " + std::string(wide.typeNote);
      }
      current.kind = AskForFileType(run, wideType);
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
  if (!run.current.directoryPart.empty()) return run.platform.files.ShownDirectory(run.current.directoryPart);
  return run.platform.files.CurrentDirectory() + run.platform.files.DirectorySeparator();
}

void HandleArgument(Run& run) {
  run.currentArgument = WithDefaultExtension(run.currentArgument);
  FoundNames names = run.platform.files.FindFiles(run.currentArgument);
  bool exporting = run.options.exportFormat.has_value() || run.options.check;
  if (names.empty()) {
    if (exporting) {
      TellSkipped(run, run.currentArgument, "no files found");
    } else {
      ReportWriter(run.writer, 2, "No files found matching " + ShownName(run.writer, run.currentArgument) + "\r\n");
    }
    return;
  }
  run.current.directoryPart = DirectoryPart(run.currentArgument);
  if (run.options.idOnly) WriteListingHeading(run.writer, ListingDirectory(run));
  for (std::string_view name : names) HandleFile(run, name);
  if (!exporting) ReportWriter(run.writer, 1, "");
}

}  // namespace

namespace {

int EndEscapedRun(Platform& platform, std::string_view message) {
  platform.screen.Restore();
  platform.output.WriteError(message);
  return 1;
}

}  // namespace

int RunProgramGuarded(Platform platform, std::vector<std::string> arguments) {
  try {
    Run run(platform, std::move(arguments));
    return RunProgram(run);
  } catch (const std::bad_alloc&) {
    return EndEscapedRun(platform, "vorn: out of memory\n");
  } catch (const std::exception& problem) {
    return EndEscapedRun(platform, "vorn: " + std::string(problem.what()) + "\n");
  }
}

int RunProgram(Run& run) {
  AttachTerminal(run.writer, run.terminal);
  if (run.arguments.empty()) {
    ShowUsage(run);  // still in display mode: the usage reaches the screen even when output is redirected
  } else {
    run.consoleMode = ConsoleMode::StandardOutput;
    std::size_t word = 1;
    if (ReadOptions(run, word) == OptionOutcome::GoOn) {
      SetPause(run.writer, run.options.pause);
      if (run.options.exportFormat && word > run.arguments.size()) {
        WriteProblem(run.writer, "usage: vorn /csv[c] | /json [/del] [/x] [/cp:NAME] [--] file...\n");
        run.dataOutputFailed = true;
      }
      // Without records to write, a selection would do nothing: refused rather than ignored.
      if (run.options.selection.Selects() && !run.options.exportFormat && !run.options.check && !run.options.dump) {
        WriteProblem(run.writer, "vorn: /fields:, /recs:, /first:, /last:, /recno and /where: choose the records of "
                                 "/d, /do, /csv, /json, /sqlite, /pg and /check\n");
        run.dataOutputFailed = true;
        word = run.arguments.size() + 1;
      }
      if (run.options.check && word > run.arguments.size()) {
        WriteProblem(run.writer, "usage: vorn /check [/json] [/del] [/cp:NAME] [--] file...\n");
        run.dataOutputFailed = true;
      }
      // One name for the tables of several files would load them into one table, or fail half-way: said
      // before anything is written.
      if (run.options.exportFormat && run.options.tableName) {
        std::size_t files = 0;
        for (std::size_t n = word; n <= run.arguments.size(); ++n)
          files += run.platform.files.FindFiles(WithDefaultExtension(CommandWord(run, n))).size();
        if (files > 1) {
          WriteProblem(run.writer, "vorn: /table: names one table, and the command names " + std::to_string(files) +
                                       " files\n");
          run.dataOutputFailed = true;
          word = run.arguments.size() + 1;
        }
      }
      for (; word <= run.arguments.size(); ++word) {
        run.currentArgument = CommandWord(run, word);
        HandleArgument(run);
      }
    }
  }
  FinishReportOutput(run.writer);
  if (run.writer.writeFailed) return 1;
  return run.dataOutputFailed ? 2 : 0;
}

}  // namespace vorn
