// The option table, applied word by word; the later of two options that touch the same flag wins.
#include "app/options.h"

#include "app/usage.h"
#include "app/console_route.h"
#include "app/expand.h"
#include "app/help.h"
#include "text/text.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace vorn {
namespace {

bool IsOptionWord(std::string_view word) { return !word.empty() && (word[0] == '/' || word[0] == '-'); }

// A CSV separator must leave the format readable: not the quote, not a line end, and one byte of ASCII (a
// byte of 0x80 or more would cut a UTF-8 character in two).
// The export options, a row a format: the option's word, and whether a character after it is the separator
// (CSV's, any ASCII but a quote or a line end).
struct ExportOptionRow {
  std::string_view word;
  ExportFormat format;
  bool takesSeparator;
};
constexpr ExportOptionRow kExportOptions[] = {
    {"CSV", ExportFormat::Csv, true},
    {"JSON", ExportFormat::Json, false},
    {"SQLITE", ExportFormat::Sqlite, false},
    {"PG", ExportFormat::Postgres, false},
};

// The options that choose fields and records, read by formats/record_selection.h; `form` is said when the
// text after the word is malformed.
struct SelectionOptionRow {
  std::string_view word;
  bool (*read)(std::string_view text, SelectionRequest& request);
  std::string_view form;
};
// A count typed after /first: or /last:: digits only, at least one.
std::optional<std::uint64_t> CountOfOption(std::string_view text) {
  if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoull(std::string(text));
}
bool ReadFirst(std::string_view text, SelectionRequest& request) {
  std::optional<std::uint64_t> count = CountOfOption(text);
  request.first = count;
  return count.has_value();
}
bool ReadLast(std::string_view text, SelectionRequest& request) {
  std::optional<std::uint64_t> count = CountOfOption(text);
  request.last = count;
  return count.has_value();
}
bool ReadRecordNumbers(std::string_view text, SelectionRequest& request) {
  request.recordNumbers = true;
  return text.empty();
}
constexpr SelectionOptionRow kSelectionOptions[] = {
    {"FIELDS:", ReadFieldList, "give the fields as NAME,NAME or -NAME,-NAME"},
    {"RECS:", ReadRecordRange, "give the records as A-B, A-, -B or A (numbers from 1)"},
    {"FIRST:", ReadFirst, "give how many records, a number"},
    {"LAST:", ReadLast, "give how many records, a number"},
    {"RECNO", ReadRecordNumbers, "takes nothing after it"},
    {"WHERE:", ReadCondition, "give FIELD=VALUE, FIELD<>VALUE, FIELD<VALUE, FIELD<=VALUE, FIELD>VALUE or FIELD>=VALUE"},
};

const SelectionOptionRow* SelectionOptionOf(std::string_view option) {
  for (const SelectionOptionRow& row : kSelectionOptions)
    if (option.starts_with(row.word) && (row.word.back() == ':' || option.size() == row.word.size() ||
                                         !std::isalnum(static_cast<unsigned char>(option[row.word.size()]))))
      return &row;
  return nullptr;
}

// The row that `option` names; with `anySeparator`, also when what follows the word is no separator (the
// option is still meant as an export's, and wrong).
const ExportOptionRow* ExportOptionOf(std::string_view option, bool anySeparator = false) {
  for (const ExportOptionRow& row : kExportOptions) {
    if (!row.takesSeparator) {
      if (option == row.word) return &row;
      continue;
    }
    if (!option.starts_with(row.word)) continue;
    if (anySeparator || option.size() == row.word.size()) return &row;
    auto separator = static_cast<unsigned char>(option[row.word.size()]);
    if (separator != '"' && separator != '\r' && separator != '\n' && separator < 0x80) return &row;
  }
  return nullptr;
}

// The option's text: without its "/", "-" or "--", leading blanks and tabs, and trailing blanks.
std::string OptionText(std::string_view word) {
  return TrimRight(TrimLeft(word.substr(word.starts_with("--") ? 2 : 1)));
}

// The words of a Unix shell's manners, read as they are typed (upper-cased).
constexpr std::string_view kEndOfOptions = "--";
constexpr std::string_view kHelpWord = "--HELP";
constexpr std::string_view kVersionWord = "--VERSION";

// A word that is no option but names a file as a file argument would (on POSIX, "/" begins every absolute
// path): the default extension, the case-blind search and a pattern that matches at least one file.
bool NamesAFile(Run& run, std::string_view word) {
  return !run.platform.files.FindFiles(WithDefaultExtension(word)).empty();
}

// Whether an option word of the command asks for data output (/csv, /json): its messages then go to standard
// error, never among the data.
bool AsksForDataOutput(const Run& run) {
  for (std::size_t n = 1; n <= run.arguments.size(); ++n) {
    std::string word = CommandWord(run, n);
    if (!IsOptionWord(word) || word == kEndOfOptions) break;
    std::string option = OptionText(word);
    if (ExportOptionOf(option, true) != nullptr) return true;
  }
  return false;
}

enum class Applied { Option, FileName, Stop };

// Applies one option. FileName: the word is no option but names a file, and the file names begin with it.
// Stop: a help or bad option, which has then been answered.
Applied ApplyOption(Run& run, const std::string& option) {
  RunOptions& options = run.options;
  if (option == "P" || option == "PAUSE") {
    options.pause = true;
  } else if (option == "D" || option == "DO" || option == "DUMP") {
    options.dump = true;
    options.idOnly = false;
    options.check = false;
    if (option == "DO") options.dumpOnly = true;
  } else if (option == "SDF") {
    options.sdf = true;
    options.delimited = false;
    options.exportFormat.reset();
    options.check = false;
  } else if (option.starts_with("DLM")) {
    options.delimited = true;
    options.delimiter = option.size() > 3 ? option[3] : ' ';
    options.sdf = false;
    options.exportFormat.reset();
    options.check = false;
  } else if (const ExportOptionRow* row = ExportOptionOf(option)) {
    // /json with /check asks for the check's findings as JSON Lines.
    if (options.check && row->format == ExportFormat::Json) {
      options.checkJson = true;
      return Applied::Option;
    }
    // Like /sdf and /dlm, the later of these, /check and /id wins.
    options.exportFormat = row->format;
    options.check = false;
    if (row->takesSeparator) options.csvSeparator = option.size() > row->word.size() ? option[row->word.size()] : ',';
    options.sdf = false;
    options.delimited = false;
    options.idOnly = false;
  } else if (const SelectionOptionRow* row = SelectionOptionOf(option)) {
    std::string_view text = std::string_view(option).substr(row->word.size());
    if (!row->read(text, options.selection)) {
      WriteProblem(run.writer, "vorn: /" + run.terminal.Name(option) + ": " + std::string(row->form) + "\n");
      run.dataOutputFailed = true;
      return Applied::Stop;
    }
  } else if (option == "CHECK") {
    options.check = true;
    options.checkJson = options.checkJson || options.exportFormat == ExportFormat::Json;
    options.exportFormat.reset();
    options.sdf = false;
    options.delimited = false;
    options.dump = false;
    options.dumpOnly = false;
    options.idOnly = false;
  } else if (option == "DEL") {
    options.withDeleted = true;
  } else if (option.starts_with("TABLE:") && option.size() > 6) {
    options.tableName = ToLower(option.substr(6));
  } else if (option == "DROP") {
    options.dropTable = true;
  } else if (option == "APPEND") {
    options.appendRows = true;
  } else if (option == "BLANKNULL") {
    options.blankNull = true;
  } else if (option == "INSERT") {
    options.insertRows = true;
  } else if (option == "SHORT") {
    options.shortNames = true;
  } else if (option == "?" || option == "H") {
    ShowUsage(run);
    return Applied::Stop;
  } else if (option.starts_with("CP:") && CodePageOfOption(option.substr(3))) {
    options.codePage = CodePageOfOption(option.substr(3));
  } else if (option == "X") {
    options.allVersions = true;
  } else if (option == "A") {
    options.autoSkip = true;
  } else if (option == "ID") {
    options.idOnly = true;
    options.exportFormat.reset();
    options.check = false;
    options.dumpOnly = false;
    options.dump = false;
    options.autoSkip = true;
  } else if (NamesAFile(run, run.currentArgument)) {
    return Applied::FileName;
  } else if (AsksForDataOutput(run)) {
    WriteProblem(run.writer, "vorn: Invalid command line option: /" + run.terminal.Name(option) + "\n");
    run.dataOutputFailed = true;
    return Applied::Stop;
  } else {
    std::string message = "\r\n\r\nInvalid command line option: /";
    message += ConsoleName(run, option);
    message += "\r\n";
    ConsoleWrite(run, message);
    return Applied::Stop;
  }
  return Applied::Option;
}

}  // namespace

std::string CommandWord(const Run& run, std::size_t n) {
  if (n < 1 || n > run.arguments.size()) return std::string();
  return ToUpper(run.arguments[n - 1]);
}

OptionOutcome ReadOptions(Run& run, std::size_t& firstFileWord) {
  std::size_t index = 1;
  run.currentArgument = CommandWord(run, index);
  while (IsOptionWord(run.currentArgument)) {
    if (run.currentArgument == kEndOfOptions) {
      ++index;
      run.currentArgument = CommandWord(run, index);
      break;
    }
    if (run.currentArgument == kHelpWord) {
      ShowHelp(run);
      return OptionOutcome::Stop;
    }
    if (run.currentArgument == kVersionWord) {
      ShowVersion(run);
      return OptionOutcome::Stop;
    }
    Applied applied = ApplyOption(run, OptionText(run.currentArgument));
    if (applied == Applied::Stop) return OptionOutcome::Stop;
    if (applied == Applied::FileName) break;
    ++index;
    run.currentArgument = CommandWord(run, index);
  }
  firstFileWord = index;
  return OptionOutcome::GoOn;
}

}  // namespace vorn
