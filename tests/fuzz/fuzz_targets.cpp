// The properties: no crash and no sanitizer report (the build's), output within a bound derived from the
// input, every opened file closed, and terminal text free of control characters.
#include "fuzz/fuzz_targets.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "fixtures/file_builders.h"
#include "formats/dbf_table.h"
#include "fuzz/data_syntax.h"
#ifndef _WIN32
#include "platform/posix/key_sequences.h"
#endif
#include "support/fake_run.h"
#include "text/terminal_characters.h"

namespace vorn::fuzzing {
namespace {

using testing::FakePlatform;
using testing::RunFake;

// The widest report a file can give: a heading and a dash line of 1,025 fields of 65,539 columns, and per
// byte of the file at most one record line of 1,025 columns of 14 (zero-wide fields with 11-letter names).
std::size_t OutputBound(std::size_t fileSize) { return 2 * 1025 * 65540 + 14400 * (fileSize + 1) + 65536; }
// Read wide, a header of 65,535 bytes holds up to 2,047 fields, with names of up to 31 letters and binary
// values of up to 25 characters: columns of at most 35.
std::size_t WideOutputBound(std::size_t fileSize) { return 2 * 2048 * 65540 + 2048 * 35 * (fileSize + 1) + 65536; }
// The exports: per record (at most one a byte) every field's name and value escaped (six bytes a byte at
// most), and each memo reference a memo as long as the memo file, which here is the file itself.
std::size_t ExportOutputBound(std::size_t fileSize) {
  return (fileSize + 1) * (2048 * 220 + 6 * (fileSize + 1)) + 65536;
}

bool HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

}  // namespace

namespace {

// What a target checks of a run's result beyond the common properties; `choice` picked the command.
using ResultCheck = std::string (*)(std::uint8_t choice, std::span<const std::uint8_t> file,
                                    const testing::FakeRunResult& result);

std::string FileReportsOf(std::span<const std::uint8_t> data, const std::vector<std::vector<std::string>>& commands,
                          const std::vector<std::deque<int>>& answers, std::size_t (*bound)(std::size_t),
                          bool withMemoFiles = false, ResultCheck check = nullptr) {
  if (data.empty()) return {};
  const std::vector<std::vector<std::string>>& kCommands = commands;
  const std::vector<std::deque<int>>& kAnswers = answers;
  std::uint8_t choice = data[0];
  std::span<const std::uint8_t> file = data.subspan(1);
  FakePlatform platform;
  platform.AddFile("F.DBF", std::vector<std::uint8_t>(file.begin(), file.end()));
  // The same bytes as the table's memo file, of either form, so memo references reach the memo reader.
  if (withMemoFiles) platform.AddFile((choice & 0x40) ? "F.FPT" : "F.DBT", std::vector<std::uint8_t>(file.begin(), file.end()));
  platform.keys = kAnswers[((choice >> 3) & 3) % kAnswers.size()];
  platform.characterDevice = (choice & 0x20) != 0;
  platform.terminalSize = {(choice & 0x40) ? 7 : 0, (choice & 0x80) ? 30 : 0};
  testing::FakeRunResult result = RunFake(platform, kCommands[choice % kCommands.size()]);
  if (result.output.size() > bound(file.size())) return "output beyond its bound";
  if (platform.openHandles != 0) return "a file left open";
  // An export says with status 2 that it passed over a file that is no table (the input, or its memo file
  // under "*.*"); nothing else may fail, as nothing is written to a failing output.
  // So does a database script for a table of more columns than the database takes.
  bool skipped = result.exitStatus == 2 && (result.error.find(": not a table, skipped\n") != std::string::npos ||
                                            result.error.find(" columns, and the database takes 1 to ") != std::string::npos);
  // The check says with status 2 that it found something wrong, which in fuzzed bytes it mostly does.
  bool checked = kCommands[choice % kCommands.size()][0] == "/check" && result.exitStatus == 2;
  if (result.exitStatus != 0 && !skipped && !checked) return "a failure with nothing failing";
  if (check != nullptr) return check(choice, file, result);
  return {};
}

// The columns an export of the table gives: every field but _NullFlags, and _deleted when asked for.
std::size_t ExportedColumns(std::span<const std::uint8_t> file, bool withDeleted) {
  FakePlatform platform;
  platform.AddFile("F.DBF", std::vector<std::uint8_t>(file.begin(), file.end()));
  FileReader reader;
  if (!OpenReader(reader, platform, "F.DBF")) return 0;
  DbfTable table = ReadDbfTable(reader, TableReading::Wide);
  std::size_t columns = withDeleted ? 1 : 0;
  for (const FieldDescriptor& field : table.fields) columns += field.type == '0' ? 0 : 1;
  return columns;
}

}  // namespace

std::string FuzzFileReports(std::span<const std::uint8_t> data) {
  static const std::vector<std::vector<std::string>> kCommands = {
      {"/d", "f"},        {"/do", "/sdf", "f"}, {"/do", "/dlm", "f"}, {"/id", "*.*"},
      {"f"},              {"/d", "/cp:utf8", "f"}, {"/p", "/do", "f"}, {"/do", "/dlm,", "/cp:1252", "f"}};
  static const std::vector<std::deque<int>> kAnswers = {{'n', 'd'}, {'n', 't'}, {'n', 'n'}, {'y'}};
  return FileReportsOf(data, kCommands, kAnswers, OutputBound);
}

std::string FuzzWideFileReports(std::span<const std::uint8_t> data) {
  static const std::vector<std::vector<std::string>> kCommands = {
      {"/x", "/d", "f"},  {"/x", "/do", "/sdf", "f"}, {"/x", "/do", "/dlm", "f"}, {"/x", "/id", "*.*"},
      {"/x", "f"},        {"/x", "/d", "/cp:utf8", "f"}, {"/x", "/p", "/do", "f"}, {"/x", "/do", "/dlm;", "f"}};
  static const std::vector<std::deque<int>> kAnswers = {{'n', 'd'}, {'n', 'i'}, {'n', 'n'}, {'y'}};
  return FileReportsOf(data, kCommands, kAnswers, WideOutputBound);
}

namespace {

// Every CSV output parses by RFC 4180 and every JSON line as a JSON object, each record with the table's
// columns (under "*.*" the memo file may be read as a second table, of other columns).
std::string CheckExportSyntax(std::uint8_t choice, std::span<const std::uint8_t> file,
                              const testing::FakeRunResult& result) {
  enum Kind { kCsv, kJson, kSqlite, kPg, kCheck, kCheckJson };
  struct Form { Kind kind; char separator; bool withDeleted; bool oneTable; };
  static const Form kForms[12] = {{kCsv, ',', false, true},  {kJson, 0, false, true}, {kCsv, ';', true, true},
                                  {kJson, 0, true, true},    {kCsv, ',', false, true}, {kJson, 0, false, true},
                                  {kCsv, ',', false, true},  {kJson, 0, true, false},  {kSqlite, 0, false, true},
                                  {kPg, 0, true, true},      {kCheck, 0, false, true}, {kCheckJson, 0, true, true}};
  const Form& form = kForms[choice % 12];
  if (form.kind == kCheck) return {};  // a report for people: its bound is checked for every command
  if (result.output.empty()) return {};
  std::size_t columns = ExportedColumns(file, form.withDeleted);
  std::string problem;
  if (form.kind == kSqlite) {
    problem = SqliteScriptProblem(result.output, columns);
  } else if (form.kind == kPg) {
    problem = PgScriptProblem(result.output, columns);
  } else if (form.kind == kJson) {
    problem = JsonLinesProblem(result.output, form.oneTable ? columns : SIZE_MAX);
  } else if (form.kind == kCheckJson) {
    problem = JsonLinesProblem(result.output, SIZE_MAX);  // a line for the table, then one a field
  } else {
    // A table without columns writes empty lines: one empty field each.
    problem = CsvProblem(result.output, form.separator, std::max<std::size_t>(columns, 1));
  }
  return problem.empty() ? problem : "export output: " + problem;
}

}  // namespace

std::string FuzzExports(std::span<const std::uint8_t> data) {
  static const std::vector<std::vector<std::string>> kCommands = {
      {"/csv", "f"},        {"/json", "f"},  {"/csv;", "/del", "f"},          {"/json", "/del", "f"},
      {"/csv", "/cp:utf8", "f"}, {"/json", "/cp:utf8", "f"}, {"/csv", "/cp:1252", "f"}, {"/json", "/del", "*.*"},
      {"/sqlite", "f"},          {"/pg", "/del", "f"},     {"/check", "f"},          {"/check", "/json", "/del", "f"}};
  static const std::vector<std::deque<int>> kAnswers = {{}};
  return FileReportsOf(data, kCommands, kAnswers, ExportOutputBound, true, CheckExportSyntax);
}

std::string FuzzCommandWords(std::span<const std::uint8_t> data) {
  std::vector<std::string> words(1);
  for (std::uint8_t byte : data) {
    if (byte == 0) {
      if (words.size() == 8) break;
      words.emplace_back();
    } else if (words.back().size() < 80) {
      words.back() += static_cast<char>(byte);
    }
  }
  FakePlatform platform;
  platform.AddFile("PEOPLE.DBF", fixtures::DbfBuilder().Field("NAME", 'C', 10).Record({"JONES"}).Build());
  platform.AddFile("sub/A.NTX", fixtures::BuildNtx({}));
  platform.AddFile("notes.txt", std::vector<std::uint8_t>(40, 'x'));
  platform.keys = {'n', 'd', 'n', 't'};
  testing::FakeRunResult result = RunFake(platform, words);
  if (result.output.size() > 1 << 20) return "output beyond its bound";
  if (platform.openHandles != 0) return "a file left open";
  return {};
}

std::string FuzzKeysAndCharacters(std::span<const std::uint8_t> data) {
  std::string bytes(data.begin(), data.end());
#ifndef _WIN32  // Windows consoles give scan codes themselves: there are no sequences to decode
  std::string sequence = "\x1b" + bytes.substr(0, 16);
  int code = ScanCodeOfSequence(sequence);
  if (code < 0 || code > 255) return "a key code outside a byte";
  SequenceComplete(sequence);
#endif

  // The converters live across inputs, as they do across the fields of a run: their tables are built once.
  static FakePlatform platforms[3];
  static const char* const kCharsets[3] = {"UTF-8", "ANSI_X3.4-1968", "ISO-8859-1"};
  static std::vector<std::unique_ptr<TerminalCharacters>> terminals;
  if (terminals.empty()) {
    for (int i = 0; i < 3; ++i) {
      platforms[i].terminalCharset = kCharsets[i];
      terminals.push_back(std::make_unique<TerminalCharacters>(platforms[i]));
    }
  }
  for (const std::unique_ptr<TerminalCharacters>& each : terminals) {
    TerminalCharacters& terminal = *each;
    bool utf8 = terminal.CountsUtf8();
    std::string name = terminal.Name(bytes);
    if (HasControl(name)) return "a control character in a shown name";
    for (const char* codePage : {"CP437", "CP850", "CP1252", "CP866", "UTF-8", "CP932", "NO-SUCH-PAGE"}) {
      std::string shown = terminal.Text(bytes, CodePage{codePage});
      if (HasControl(shown)) return std::string("a control character shown from ") + codePage;
      // A code page of one byte a character shows each stored byte as one character.
      bool singleByte = std::string_view(codePage).starts_with("CP") && std::string_view(codePage) != "CP932";
      if (singleByte && CharacterCount(shown, utf8) != bytes.size())
        return std::string("stored bytes and shown characters differ in number for ") + codePage;
      std::size_t room = bytes.size() / 2;
      std::string cut;
      if (terminal.AppendText(cut, bytes, CodePage{codePage}, room) > room) return "more characters than room";
    }
  }
  return {};
}

}  // namespace vorn::fuzzing
