// The exports' formats, each a policy over the one record loop of table_export.cpp: how a record begins and
// ends, what goes before each value, and how a text, a number, a date, a logical, a date and time and a
// null are written. Each format's escaping and quoting rule is written here once; its fast paths (SSE2 or
// a word at a time, export_scan.h) only pass over the bytes its rule leaves as they are, the two bytes it
// names as special among them, and hand everything else to the rule.
//
// A policy writes into a room of the output that has its kGrowth bytes for each stored byte and 40 more; a
// text in the read buffer may be read 16 bytes past its end (`readable`). Adding a format is one policy
// here, one case in ExportRecords and one option row.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/field_values.h"
#include "formats/record_fields.h"
#include "reports/export_scan.h"
#include "reports/field_copy.h"
#include "reports/table_export.h"
#include "text/export_text.h"

namespace vorn {

// One stored byte gives at most this many output bytes in CSV and JSON (a JSON escape of six, or a
// character of four).
constexpr std::size_t kGrowth = 6;

// A column: the field's place and kind in the record, and what the export writes before its value. What
// the record loop reads of every field comes first, in one cache line of its own: a table of 200 fields then
// keeps its loop's columns in 200 lines, not twice as many.
struct alignas(64) ExportField : StoredField {
  std::size_t prefixLength = 0;
  std::array<char, 16> shortPrefix{};  // the prefix, when it has no more than 16 bytes: copied without a loop
  std::size_t room = 0;  // the most the prefix and the value take
  bool inRoom = false;   // written in one room of the output (else a memo, or a text wider than a room)
  char type = 0;         // the descriptor's type letter and decimals, for SQL's column types
  std::uint8_t decimals = 0;
  bool binaryData = false;  // bytes of no code page (a general memo, a blob, varbinary): SQL's hex
  std::string name;    // as stored (lower-cased for SQL)
  std::string prefix;  // what the record holds before the value: a separator, or the JSON name (padded)
};

// A stored text (a name) whole in UTF-8, before any escape.
inline std::string Utf8Text(std::string_view stored, const ExportText& text) {
  if (!text.byteWise()) return text.Convert(stored);
  std::string utf8;
  for (char c : stored) utf8 += text.Utf8Of(static_cast<std::uint8_t>(c));
  return utf8;
}

// What every format shares: the table's texts as UTF-8, and the hooks a format without them leaves empty.
class ExportCharacters {
 public:
  explicit ExportCharacters(const ExportText& text) : text_(text) {}
  bool ByteWise() const { return text_.byteWise(); }

  static constexpr std::size_t kGrowth = vorn::kGrowth;
  static constexpr bool kTellsUnknownLogicals = false;  // a logical of no known letter is told, or not
  static constexpr char kTimeSeparator = 'T';
  static constexpr std::string_view kTextOpen = "\"";
  static constexpr std::string_view kTextClose = "\"";
  static constexpr bool kLowerCaseNames = false;
  static constexpr bool kHexBlobs = false;  // binary data as a hex literal between kHexOpen and kHexClose
  static constexpr std::string_view kHexOpen = "";
  static constexpr std::string_view kHexClose = "";
  static constexpr std::size_t kMostColumns = 0;  // a database's limit on a table's columns; 0 for none
  // The number of the record about to be written, from 1 (for what a format tells of its values).
  void AtRecord(std::uint64_t) {}
  // What follows the last record; the lines for standard error about values that did not fit.
  std::string Postamble() { return {}; }
  std::vector<std::string> Problems() const { return {}; }

 protected:
  // A stored text as the bytes to write: itself, or its UTF-8 when its code page converts text by text.
  std::string_view Characters(std::string_view stored) {
    if (text_.byteWise()) return stored;
    converted_ = text_.Convert(stored);
    return converted_;
  }
  // The byte `c` of a text: a high byte as the UTF-8 of its code page, or as it is when the text is UTF-8.
  char* High(char* at, unsigned char c, bool isUtf8) const {
    if (isUtf8) {
      *at++ = static_cast<char>(c);
      return at;
    }
    std::string_view utf8 = text_.Utf8Of(c);
    std::memcpy(at, utf8.data(), 4);
    return at + utf8.size();
  }
  static char* Copy(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  // Writes `text` run by run of bytes plain to both formats' scans (none a control, DEL, high, `a` or `b`),
  // each other byte through `special(at, byte)`, which answers where the text goes on.
  template <typename Special>
  static char* EscapedText(char* at, std::string_view text, char a, char b, bool readable, Special&& special) {
    const char* in = text.data();
    std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
      std::size_t run = CopyPlainRun(at, in + i, size - i, a, b, readable);
      at += run;
      i += run;
      if (i == size) break;
      at = special(at, static_cast<unsigned char>(in[i++]));
    }
    return at;
  }

  const ExportText& text_;
  std::string converted_;  // a text of a code page that converts text by text, as UTF-8
};

// When a text (a wide one, a memo, written in pieces) goes in quotes: always, where the format's rule
// finds a byte or an edge that needs them (NeedsQuotes, QuotedEdge, QuotedByte), or never.
enum class Quoting { Always, WhereNeeded, Never };

// How a byte of a text is written.
enum ByteClass : std::uint8_t { kPlain, kHigh, kQuote, kQuoteTrigger, kControl, kEscape };

// RFC 4180: a header line of the names, CR LF after each record, a field quoted when it holds the
// separator, a quote or a line end, or begins or ends with a blank or a tab; a quote inside is doubled. On
// a terminal a control character is shown as "?" instead (and so needs no quotes).
class CsvFormat : public ExportCharacters {
 public:
  static constexpr Quoting kQuoting = Quoting::WhereNeeded;
  static constexpr char kDateQuote = 0;
  static constexpr std::string_view kNull = "";
  static constexpr std::string_view kRecordEnd = "\r\n";
  static constexpr std::string_view kEmptyRecordEnd = "\r\n";
  static constexpr char kTruthWords[3][8] = {"", "T", "F"};
  static constexpr std::uint8_t kTruthLengths[3] = {0, 1, 1};

  CsvFormat(const ExportText& text, const ExportOptions& options)
      : ExportCharacters(text), separator_(options.separator) {
    bool safe = text.terminalSafe();
    for (int c = 0; c < 256; ++c) {
      bool control = c < 0x20 || c == 0x7F;
      class_[c] = c >= 0x80 ? kHigh : control ? (safe ? kControl : kPlain) : kPlain;
    }
    if (!safe) class_['\r'] = class_['\n'] = kQuoteTrigger;
    class_['"'] = kQuote;
    class_[static_cast<unsigned char>(separator_)] = kQuoteTrigger;
  }

  // The two bytes the fast paths stop at besides controls, DEL and high bytes.
  char SpecialA() const { return separator_; }
  char SpecialB() const { return '"'; }

  std::string Prefix(std::string_view name, bool first) {
    (void)name;
    return first ? std::string() : std::string(1, separator_);
  }
  std::string_view RecordStart(bool deleted, bool withDeleted) const { return withDeleted && deleted ? "*" : ""; }
  // The header line of the column names.
  std::string Preamble(const std::vector<ExportField>& columns, const ExportOptions& options) {
    std::string line = options.withDeleted ? "_deleted" : "";
    bool first = !options.withDeleted;
    for (const ExportField& column : columns) {
      if (!first) line += separator_;
      first = false;
      line += Escaped(column.name);
    }
    return line + "\r\n";
  }
  // The prefix of a field inside a record's one room: the separator, which the first field's value (with a
  // prefix of none) writes over.
  char* PutPrefix(char* at, const ExportField& field) const {
    *at = separator_;
    return at + field.prefixLength;
  }

  // The common case in one pass: plain text, written as it stands, cut at its trailing blanks. Null when the
  // text needs the rule. (The field lies in the read buffer, 16 bytes past it readable.)
  VORN_SCAN_INLINE char* ScannedText(char* at, std::string_view stored) const {
    FieldScan scan = ScanField(at, stored.data(), stored.size(), SpecialA(), SpecialB());
    if (scan.plain && ByteWise() && (scan.kept == 0 || !QuotedEdge(stored[0]))) return at + scan.kept;
    return nullptr;
  }

  // A stored text as a CSV field. It is written unquoted and moved one byte on if it turns out to need
  // quotes.
  char* Text(char* at, std::string_view stored, bool readable) {
    bool isUtf8 = !ByteWise();
    stored = Characters(stored);
    char* start = at;
    bool quote = !stored.empty() && (QuotedEdge(stored.front()) || QuotedEdge(stored.back()));
    at = EscapedText(at, stored, SpecialA(), SpecialB(), readable && !isUtf8, [&](char* out, unsigned char c) {
      quote = quote || QuotedByte(static_cast<char>(c));
      return Byte(out, c, isUtf8);
    });
    if (quote) {
      std::memmove(start + 1, start, static_cast<std::size_t>(at - start));
      *start = '"';
      ++at;
      *at++ = '"';
    }
    return at;
  }

  VORN_SCAN_INLINE char* Number(char* at, const ExportField&, std::string_view stored) {
    if (stored.size() <= 16) {
      std::size_t length = CopyNumber(at, stored.data(), stored.size(), SpecialA(), SpecialB());
      if (length != SIZE_MAX) return at + length;
    }
    // Digits, a sign and a point are plain: the usual number is copied as it stands.
    std::string_view digits = WithoutBlanks(stored);
    std::size_t run = CopyPlainRun(at, digits.data(), digits.size(), SpecialA(), SpecialB(), true);
    return run == digits.size() ? at + run : Text(at, digits, true);
  }

  // A binary number's text, as it is (NaN and infinity too).
  static char* BinaryNumber(char* at, const ExportField&, std::string_view text) {
    if (text.empty()) return at;
    return Copy(at, text);
  }
  // A date field's text that is no calendar date: written as it stands.
  char* OtherDate(char* at, const ExportField&, std::string_view text) { return Text(at, text, true); }

  // One byte of a text as CSV writes it (the quotes around the field are decided over the whole field).
  char* Byte(char* at, unsigned char c, bool isUtf8) const {
    switch (class_[c]) {
      case kQuote:
        *at++ = '"';
        *at++ = '"';
        return at;
      case kControl: *at++ = '?'; return at;
      case kHigh: return High(at, c, isUtf8);
      default: *at++ = static_cast<char>(c); return at;
    }
  }

  // The quoting rule, for a text written in pieces (a wide text, a memo): decided over the whole.
  static bool QuotedEdge(char c) { return c == ' ' || c == '\t'; }
  bool QuotedByte(char c) const {
    std::uint8_t type = class_[static_cast<unsigned char>(c)];
    return type == kQuote || type == kQuoteTrigger;
  }
  bool NeedsQuotes(std::string_view text) const {
    if (text.empty()) return false;
    if (QuotedEdge(text.front()) || QuotedEdge(text.back())) return true;
    return std::any_of(text.begin(), text.end(), [&](char c) { return QuotedByte(c); });
  }

 private:
  std::string Escaped(std::string_view stored) {
    std::string out(stored.size() * kGrowth + 8, '\0');
    out.resize(static_cast<std::size_t>(Text(out.data(), stored, false) - out.data()));
    return out;
  }

  char separator_;
  std::array<std::uint8_t, 256> class_{};
};

// JSON Lines: one object a record, its members the field names; texts as strings with JSON's escapes,
// numbers in JSON's form, dates as "YYYY-MM-DD" strings, logicals true and false, and null for what has
// no value.
class JsonFormat : public ExportCharacters {
 public:
  static constexpr Quoting kQuoting = Quoting::Always;
  static constexpr char kDateQuote = '"';
  static constexpr std::string_view kNull = "null";
  static constexpr std::string_view kRecordEnd = "}\n";
  static constexpr std::string_view kEmptyRecordEnd = "{}\n";  // a record without columns or a _deleted member
  static constexpr char kTruthWords[3][8] = {"null", "true", "false"};
  static constexpr std::uint8_t kTruthLengths[3] = {4, 4, 5};

  JsonFormat(const ExportText& text, const ExportOptions&) : ExportCharacters(text) {
    for (int c = 0; c < 256; ++c) {
      bool control = c < 0x20 || c == 0x7F;
      class_[c] = c >= 0x80 ? kHigh : control ? kEscape : kPlain;
    }
    class_['"'] = class_['\\'] = kEscape;
  }

  char SpecialA() const { return '"'; }
  char SpecialB() const { return '\\'; }

  std::string Prefix(std::string_view name, bool first) {
    std::string prefix = first ? "{" : ",";
    std::string out(name.size() * kGrowth + 8, '\0');
    out.resize(static_cast<std::size_t>(Text(out.data(), name, false) - out.data()));
    return prefix + out + ":";
  }
  std::string_view RecordStart(bool deleted, bool withDeleted) const {
    if (!withDeleted) return {};
    return deleted ? "{\"_deleted\":true" : "{\"_deleted\":false";
  }
  std::string Preamble(const std::vector<ExportField>&, const ExportOptions&) { return {}; }
  char* PutPrefix(char* at, const ExportField& field) const {
    if (field.prefixLength <= field.shortPrefix.size()) {
      std::memcpy(at, field.shortPrefix.data(), field.shortPrefix.size());
    } else {
      CopyBlocks(at, field.prefix.data(), field.prefixLength);
    }
    return at + field.prefixLength;
  }

  VORN_SCAN_INLINE char* ScannedText(char* at, std::string_view stored) const {
    char* text = at + 1;
    FieldScan scan = ScanField(text, stored.data(), stored.size(), SpecialA(), SpecialB());
    if (scan.plain && ByteWise()) {
      *at = '"';
      text[scan.kept] = '"';
      return text + scan.kept + 1;
    }
    return nullptr;
  }

  // A stored text as a JSON string.
  char* Text(char* at, std::string_view stored, bool readable) {
    bool isUtf8 = !ByteWise();
    stored = Characters(stored);
    *at++ = '"';
    at = EscapedText(at, stored, SpecialA(), SpecialB(), readable && !isUtf8,
                     [&](char* out, unsigned char c) { return Byte(out, c, isUtf8); });
    *at++ = '"';
    return at;
  }

  VORN_SCAN_INLINE char* Number(char* at, const ExportField&, std::string_view stored) {
    if (stored.size() <= 16) {
      std::size_t length = CopyPlainNumber(at, stored.data(), stored.size());
      if (length != SIZE_MAX && length != 0) return at + length;
    }
    std::string_view digits = WithoutBlanks(stored);
    if (IsPlainNumber(digits)) return Copy(at, digits);
    std::string number = PlainNumber(digits);
    return Copy(at, number.empty() ? kNull : std::string_view(number));
  }

  // JSON has no NaN or infinity.
  static char* BinaryNumber(char* at, const ExportField&, std::string_view text) {
    if (text.empty() || text.find_first_of("ni") != std::string_view::npos) return Copy(at, kNull);
    return Copy(at, text);
  }
  char* OtherDate(char* at, const ExportField&, std::string_view text) { return Text(at, text, true); }

  // One byte of a text as a JSON string holds it: as it is, by its escape letter, or as \u00XX.
  char* Byte(char* at, unsigned char c, bool isUtf8) const {
    static constexpr char kHex[] = "0123456789abcdef";
    if (class_[c] == kPlain) {
      *at++ = static_cast<char>(c);
      return at;
    }
    if (class_[c] == kHigh) return High(at, c, isUtf8);
    char named = c == '"' ? '"' : c == '\\' ? '\\' : c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't'
               : c == '\b' ? 'b' : c == '\f' ? 'f' : 0;
    *at++ = '\\';
    if (named != 0) {
      *at++ = named;
      return at;
    }
    std::memcpy(at, "u00", 3);
    at[3] = kHex[c >> 4];
    at[4] = kHex[c & 15];
    return at + 5;
  }


 private:
  std::array<std::uint8_t, 256> class_{};
};

// The values a database format loads as NULL because they are not of their field's type (a number field
// holding stars, a date that is no day), or cuts (a text at a NUL): counted a field, with the first record,
// and told after the table.
class ValueProblems {
 public:
  // The columns the values will come from; their addresses name them later.
  void Start(const std::vector<ExportField>& columns) {
    problems_.assign(columns.size(), {});
    first_ = columns.empty() ? nullptr : &columns[0];
    for (std::size_t i = 0; i < columns.size(); ++i) problems_[i].name = columns[i].name;
  }
  void AtRecord(std::uint64_t number) { record_ = number; }
  // `noun`: what the values are not ("number"), or, with `cut`, what was done ("cut at a NUL").
  void Tell(const ExportField& field, std::string_view noun, bool cut = false) {
    std::less<const ExportField*> before;  // a total order, also for a field of no column
    if (first_ == nullptr || before(&field, first_) || !before(&field, first_ + problems_.size())) return;
    Problem& problem = problems_[static_cast<std::size_t>(&field - first_)];
    if (problem.count++ == 0) {
      problem.first = record_;
      problem.noun = noun;
      problem.cut = cut;
    }
  }
  // "amount: 3 values are not numbers (first: record 17), loaded as NULL"
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Problem& problem : problems_) {
      if (problem.count == 0) continue;
      bool one = problem.count == 1;
      std::string what = problem.cut ? std::string(one ? "text " : "texts ") + std::string(problem.noun)
                                     : std::string(one ? "value is not a " : "values are not ") +
                                           std::string(problem.noun) + (one ? "" : "s");
      lines.push_back(problem.name + ": " + std::to_string(problem.count) + " " + what + " (first: record " +
                      std::to_string(problem.first) + ")" + (problem.cut ? "" : ", loaded as NULL"));
    }
    return lines;
  }

 private:
  struct Problem {
    std::string name;
    std::string_view noun;
    bool cut = false;
    std::uint64_t count = 0;
    std::uint64_t first = 0;
  };
  std::vector<Problem> problems_;
  const ExportField* first_ = nullptr;
  std::uint64_t record_ = 0;
};

// What the database formats share: the values they load as NULL, told after the table, and /blanknull.
// `Format` is the policy, whose NULL is written.
template <typename Format>
class DatabaseFormat : public ExportCharacters {
 public:
  static constexpr bool kTellsUnknownLogicals = true;
  static constexpr bool kLowerCaseNames = true;

  explicit DatabaseFormat(const ExportText& text) : ExportCharacters(text) {}

  void AtRecord(std::uint64_t number) { problems_.AtRecord(number); }
  std::vector<std::string> Problems() const { return problems_.Lines(); }

  // A date field's text that is no calendar date, and a logical of no known letter but those that mean
  // unknown: NULL, and told.
  char* OtherDate(char* at, const ExportField& field, std::string_view) {
    problems_.Tell(field, "date");
    return Copy(at, Format::kNull);
  }
  char* UnknownLogical(char* at, const ExportField& field, std::string_view stored) {
    if (!IsUnknownLogical(stored)) problems_.Tell(field, "logical");
    return Copy(at, Format::kNull);
  }
  // Whether a blank text is NULL (/blanknull), for the texts written in pieces.
  bool BlankIsNull() const { return blankNull_; }

 protected:
  bool blankNull_ = false;
  ValueProblems problems_;
};

// A script for SQLite's sqlite3 shell: BEGIN, CREATE TABLE with a column type for each field, INSERT
// statements of at most 500 rows, COMMIT. Texts as string literals ('' for a quote inside), a control byte
// but tab and LF as char(N) joined with || (the shell drops a CR before a line end, even in a literal),
// numbers as the stored digits in quotes (SQLite keeps such a text exactly when it cannot store it as an
// exact number), dates and times as 'YYYY-MM-DD' and 'YYYY-MM-DD hh:mm:ss', logicals 1 and 0. A value that
// is not of its field's type is loaded as NULL and told, a line for each field, after the table. Source:
// sqlite.org, "Datatypes In SQLite" (type affinity) and "SQL As Understood By SQLite" (literals).
class SqliteFormat : public DatabaseFormat<SqliteFormat> {
 public:
  static constexpr Quoting kQuoting = Quoting::Always;
  static constexpr char kDateQuote = '\'';
  static constexpr char kTimeSeparator = ' ';
  static constexpr std::string_view kTextOpen = "'";
  static constexpr std::string_view kTextClose = "'";
  static constexpr std::string_view kNull = "NULL";
  static constexpr std::string_view kRecordEnd = ")";
  static constexpr std::string_view kEmptyRecordEnd = ")";
  static constexpr char kTruthWords[3][8] = {"NULL", "1", "0"};
  static constexpr std::uint8_t kTruthLengths[3] = {4, 1, 1};
  static constexpr std::size_t kMostColumns = 2000;  // SQLite's default SQLITE_MAX_COLUMN
  static constexpr bool kHexBlobs = true;
  static constexpr std::string_view kHexOpen = "X'";
  static constexpr std::string_view kHexClose = "'";
  // The longest a byte becomes: '||char(127)||' is 15.
  static constexpr std::size_t kGrowth = 16;
  static constexpr std::size_t kRowsAStatement = 500;

  SqliteFormat(const ExportText& text, const ExportOptions& options) : SqliteFormat(text, options, "1", "0") {}

 protected:
  // `deleted`, `kept`: how the _deleted column says whether a record is deleted.
  SqliteFormat(const ExportText& text, const ExportOptions& options, std::string_view deleted,
               std::string_view kept)
      : DatabaseFormat(text) {
    std::string table = QuotedName(options.tableName);
    std::string insert = "INSERT INTO " + table + " VALUES\n(";
    for (int isDeleted = 0; isDeleted < 2; ++isDeleted) {
      std::string value = !options.withDeleted ? "" : std::string(isDeleted ? deleted : kept);
      int deleted = isDeleted;
      starts_[deleted][0] = insert + value;
      starts_[deleted][1] = ",\n(" + value;
      starts_[deleted][2] = ";\n" + insert + value;
    }
  }

 public:
  char SpecialA() const { return '\''; }
  char SpecialB() const { return '\''; }

  std::string Prefix(std::string_view, bool first) { return first ? std::string() : std::string(","); }
  char* PutPrefix(char* at, const ExportField& field) const {
    *at = ',';
    return at + field.prefixLength;
  }
  std::string_view RecordStart(bool deleted, bool) {
    int place = rows_ == 0 ? 0 : rows_ % kRowsAStatement == 0 ? 2 : 1;
    ++rows_;
    return starts_[deleted ? 1 : 0][place];
  }

  std::string Preamble(const std::vector<ExportField>& columns, const ExportOptions& options) {
    problems_.Start(columns);
    blankNull_ = options.blankNull;
    std::string table = QuotedName(options.tableName);
    std::string script = "BEGIN;\n";
    if (options.dropTable) script += "DROP TABLE IF EXISTS " + table + ";\n";
    if (options.appendRows) return script;
    script += "CREATE TABLE " + table + " (";
    bool first = true;
    if (options.withDeleted) {
      script += "\"_deleted\" INTEGER";
      first = false;
    }
    for (const ExportField& column : columns) {
      if (!first) script += ", ";
      first = false;
      script += QuotedName(Utf8Text(column.name, text_)) + " " + std::string(ColumnType(column));
    }
    return script + ");\n";
  }
  std::string Postamble() { return rows_ > 0 ? ";\nCOMMIT;\n" : "COMMIT;\n"; }

  VORN_SCAN_INLINE char* ScannedText(char* at, std::string_view stored) const {
    char* text = at + 1;
    FieldScan scan = ScanField(text, stored.data(), stored.size(), SpecialA(), SpecialB());
    if (scan.plain && ByteWise()) {
      if (scan.kept == 0 && blankNull_) return Copy(at, kNull);
      *at = '\'';
      text[scan.kept] = '\'';
      return text + scan.kept + 1;
    }
    return nullptr;
  }
  // A field's text; with /blanknull, a blank one is NULL.
  char* FieldText(char* at, const ExportField&, std::string_view stored) {
    if (stored.empty() && blankNull_) return Copy(at, kNull);
    return Text(at, stored, true);
  }

  char* Text(char* at, std::string_view stored, bool readable) {
    bool isUtf8 = !ByteWise();
    stored = Characters(stored);
    *at++ = '\'';
    at = EscapedText(at, stored, SpecialA(), SpecialB(), readable && !isUtf8,
                     [&](char* out, unsigned char c) { return Byte(out, c, isUtf8); });
    *at++ = '\'';
    return at;
  }

  // The stored digits, in quotes; blanks are NULL, and so is a text that is no number, which is told.
  VORN_SCAN_INLINE char* Number(char* at, const ExportField& field, std::string_view stored) {
    // The usual number, already in its plain form, in one pass.
    if (stored.size() <= 16) {
      std::size_t length = CopyPlainNumber(at + 1, stored.data(), stored.size());
      if (length != SIZE_MAX && length != 0) {
        *at = '\'';
        at[length + 1] = '\'';
        return at + length + 2;
      }
    }
    std::string_view digits = WithoutBlanks(stored);
    if (digits.empty()) return Copy(at, kNull);
    if (IsPlainNumber(digits)) return Quoted(at, digits);
    std::string number = PlainNumber(digits);
    if (!number.empty()) return Quoted(at, number);
    problems_.Tell(field, "number");
    return Copy(at, kNull);
  }

  // Integers and doubles as they are (a double in its shortest form that reads back the same), currency
  // in quotes for its exact digits; NaN and infinity, which SQLite cannot hold, NULL.
  static char* BinaryNumber(char* at, const ExportField& field, std::string_view text) {
    if (text.empty() || text.find_first_of("ni") != std::string_view::npos) return Copy(at, kNull);
    return field.binary == BinaryType::Currency ? Quoted(at, text) : Copy(at, text);
  }


  // One byte of a string literal.
  char* Byte(char* at, unsigned char c, bool isUtf8) const {
    if (c == '\'') {
      *at++ = '\'';
      *at++ = '\'';
      return at;
    }
    if (c >= 0x80) return High(at, c, isUtf8);
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      at = Copy(at, "'||char(");
      at = Copy(at, std::to_string(c));
      return Copy(at, ")||'");
    }
    *at++ = static_cast<char>(c);
    return at;
  }


  // A name in double quotes, a quote inside doubled.
  static std::string QuotedName(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
      if (c == '"') quoted += '"';
      quoted += c;
    }
    return quoted + "\"";
  }

 protected:

  static std::string_view ColumnType(const ExportField& column) {
    if (column.binaryData) return "BLOB";
    switch (column.kind) {
      case ValueKind::Number: return column.decimals == 0 ? "INTEGER" : "NUMERIC";
      case ValueKind::Logical: return "INTEGER";
      case ValueKind::Binary:
        switch (column.binary) {
          case BinaryType::Integer:
          case BinaryType::Dbase7Integer: return "INTEGER";
          case BinaryType::Double: return "REAL";
          case BinaryType::Currency: return "NUMERIC";
          default: return "TEXT";  // dates and times
        }
      default: return "TEXT";  // texts, dates, memos
    }
  }


  static char* Quoted(char* at, std::string_view text) {
    *at++ = '\'';
    at = Copy(at, text);
    *at++ = '\'';
    return at;
  }


  std::string starts_[2][3];  // a record's start, not deleted and deleted: first row, next row, new statement
  std::uint64_t rows_ = 0;
};

// PostgreSQL's values that both of its scripts write alike.
struct PgValues {
  // A field's text up to its first NUL, which PostgreSQL cannot hold; the cut is told.
  static std::string_view CutAtNul(std::string_view stored, const ExportField& field, ValueProblems& problems) {
    std::size_t nul = stored.find('\0');
    if (nul == std::string_view::npos) return stored;
    problems.Tell(field, "cut at a NUL", true);
    return stored.substr(0, nul);
  }
  // A number as its digits, unquoted (numeric keeps them exactly): the usual one in one pass; `null` for a
  // blank, and for a text that is no number, which is told.
  VORN_SCAN_INLINE static char* Number(char* at, const ExportField& field, std::string_view stored,
                                       ValueProblems& problems, std::string_view null) {
    if (stored.size() <= 16) {
      std::size_t length = CopyPlainNumber(at, stored.data(), stored.size());
      if (length != SIZE_MAX && length != 0) return at + length;
    }
    std::string_view digits = WithoutBlanks(stored);
    std::string number = digits.empty() || IsPlainNumber(digits) ? std::string(digits) : PlainNumber(digits);
    if (number.empty() && !digits.empty()) problems.Tell(field, "number");
    std::string_view text = number.empty() ? null : std::string_view(number);
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  // A binary number as it is; NaN and infinity by PostgreSQL's names, in `quote` (a literal of a script of
  // statements), and `null` for none.
  static char* BinaryNumber(char* at, std::string_view text, std::string_view quote, std::string_view null) {
    auto put = [&](std::string_view part) {
      std::memcpy(at, part.data(), part.size());
      at += part.size();
    };
    std::string_view name = text == "nan" ? "NaN" : text == "inf" ? "Infinity" : text == "-inf" ? "-Infinity" : "";
    if (text.empty()) {
      put(null);
    } else if (name.empty()) {
      put(text);
    } else {
      put(quote);
      put(name);
      put(quote);
    }
    return at;
  }
};

// A script for PostgreSQL's psql: the client encoding, BEGIN, CREATE TABLE with a column type for each
// field, the rows by COPY in its text format (fields separated by a tab, \N for NULL, a backslash, tab, LF
// and CR escaped), the end mark and COMMIT. PostgreSQL cannot store a NUL in a text: a text is cut at its
// first NUL, and the cuts are told. Numbers are the stored digits (numeric keeps them exactly), dates
// YYYY-MM-DD, times YYYY-MM-DD hh:mm:ss, logicals t and f; a value not of its field's type is NULL and told.
// Source: postgresql.org, "COPY" (text format) and "Data Types" (PostgreSQL 15).
class PgFormat : public DatabaseFormat<PgFormat> {
 public:
  static constexpr Quoting kQuoting = Quoting::Never;
  static constexpr char kDateQuote = 0;
  static constexpr char kTimeSeparator = ' ';
  static constexpr std::string_view kTextOpen = "";
  static constexpr std::string_view kTextClose = "";
  static constexpr std::string_view kNull = "\\N";
  static constexpr std::string_view kRecordEnd = "\n";
  static constexpr std::string_view kEmptyRecordEnd = "\n";
  static constexpr char kTruthWords[3][8] = {"\\N", "t", "f"};
  static constexpr std::uint8_t kTruthLengths[3] = {2, 1, 1};
  static constexpr std::size_t kMostColumns = 1600;  // PostgreSQL's limit on a table's columns
  static constexpr bool kHexBlobs = true;
  static constexpr std::string_view kHexOpen = "\\\\x";  // bytea's \x, its backslash escaped for COPY
  static constexpr std::string_view kHexClose = "";

  PgFormat(const ExportText& text, const ExportOptions&) : DatabaseFormat(text) {}

  char SpecialA() const { return '\\'; }
  char SpecialB() const { return '\t'; }

  std::string Prefix(std::string_view, bool first) { return first ? std::string() : std::string("\t"); }
  char* PutPrefix(char* at, const ExportField& field) const {
    *at = '\t';
    return at + field.prefixLength;
  }
  std::string_view RecordStart(bool deleted, bool withDeleted) const {
    if (!withDeleted) return {};
    return deleted ? "t" : "f";
  }

  std::string Preamble(const std::vector<ExportField>& columns, const ExportOptions& options) {
    problems_.Start(columns);
    blankNull_ = options.blankNull;
    std::string names = options.withDeleted ? "\"_deleted\"" : "";
    for (const ExportField& column : columns)
      names += (names.empty() ? "" : ", ") + SqliteFormat::QuotedName(Utf8Text(column.name, text_));
    return TableScript(columns, options, text_) + "COPY " + SqliteFormat::QuotedName(options.tableName) + " (" +
           names + ") FROM STDIN;\n";
  }

  // What both PostgreSQL scripts write before the rows: the encoding, BEGIN, and the table dropped and
  // created as asked.
  static std::string TableScript(const std::vector<ExportField>& columns, const ExportOptions& options,
                                 const ExportText& text) {
    std::string table = SqliteFormat::QuotedName(options.tableName);
    std::string definition = options.withDeleted ? "\"_deleted\" boolean" : "";
    for (const ExportField& column : columns) {
      definition += (definition.empty() ? "" : ", ") + SqliteFormat::QuotedName(Utf8Text(column.name, text)) + " " +
                    ColumnType(column, text.byteWise());
    }
    std::string script = "SET client_encoding TO 'UTF8';\nBEGIN;\n";
    if (options.dropTable) script += "DROP TABLE IF EXISTS " + table + ";\n";
    if (!options.appendRows) script += "CREATE TABLE " + table + " (" + definition + ");\n";
    return script;
  }
  std::string Postamble() { return "\\.\nCOMMIT;\n"; }

  VORN_SCAN_INLINE char* ScannedText(char* at, std::string_view stored) const {
    FieldScan scan = ScanField(at, stored.data(), stored.size(), SpecialA(), SpecialB());
    if (!scan.plain || !ByteWise()) return nullptr;
    return scan.kept == 0 && blankNull_ ? Copy(at, kNull) : at + scan.kept;
  }

  char* Text(char* at, std::string_view stored, bool readable) {
    bool isUtf8 = !ByteWise();
    stored = Characters(stored);
    return EscapedText(at, stored, SpecialA(), SpecialB(), readable && !isUtf8,
                       [&](char* out, unsigned char c) { return Byte(out, c, isUtf8); });
  }
  // A field's text, cut at its first NUL; with /blanknull, a blank one is NULL.
  char* FieldText(char* at, const ExportField& field, std::string_view stored) {
    stored = CutAtNul(field, stored);
    if (stored.empty() && blankNull_) return Copy(at, kNull);
    return Text(at, stored, true);
  }
  // A text up to its first NUL, also a memo's or a wide field's, which are written in pieces.
  std::string_view CutAtNul(const ExportField& field, std::string_view stored) {
    return PgValues::CutAtNul(stored, field, problems_);
  }

  VORN_SCAN_INLINE char* Number(char* at, const ExportField& field, std::string_view stored) {
    return PgValues::Number(at, field, stored, problems_, kNull);
  }
  static char* BinaryNumber(char* at, const ExportField&, std::string_view text) {
    return PgValues::BinaryNumber(at, text, "", kNull);
  }

  // One byte of a COPY text field. A text is cut at its first NUL (CutAtNul), which PostgreSQL cannot
  // store; a NUL that reaches here (a field's name) is left out.
  char* Byte(char* at, unsigned char c, bool isUtf8) const {
    char named = c == '\\' ? '\\' : c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\b' ? 'b'
               : c == '\f' ? 'f' : c == '\v' ? 'v' : 0;
    if (named != 0) {
      *at++ = '\\';
      *at++ = named;
      return at;
    }
    if (c == 0) return at;
    if (c >= 0x80) return High(at, c, isUtf8);
    *at++ = static_cast<char>(c);
    return at;
  }

 private:
  static std::string ColumnType(const ExportField& column, bool byteWise) {
    if (column.binaryData) return "bytea";
    switch (column.kind) {
      case ValueKind::Text:
      case ValueKind::VarText:
        // A width counts bytes; PostgreSQL's varchar counts characters, which only a code page of one byte a
        // character makes the same.
        return byteWise && column.width > 0 ? "varchar(" + std::to_string(column.width) + ")" : "text";
      case ValueKind::Number: return "numeric";
      case ValueKind::Date: return "date";
      case ValueKind::Logical: return "boolean";
      case ValueKind::Binary:
        switch (column.binary) {
          case BinaryType::Integer:
          case BinaryType::Dbase7Integer: return "integer";
          case BinaryType::Double: return "double precision";
          case BinaryType::Currency: return "numeric(19,4)";
          default: return "timestamp";
        }
      default: return "text";  // memos
    }
  }

};

// PostgreSQL by INSERT statements (/pg /insert), for a client other than psql: the table as /pg defines
// it, the rows as SQLite's script writes them, in PostgreSQL's terms: logicals true and false, numbers as
// their digits unquoted (a numeric literal is exact), chr(N) for a control byte, bytea as '\x..', and a text
// cut at its first NUL.
class PgInsertFormat : public SqliteFormat {
 public:
  static constexpr char kTruthWords[3][8] = {"NULL", "true", "false"};
  static constexpr std::uint8_t kTruthLengths[3] = {4, 4, 5};
  static constexpr std::size_t kMostColumns = 1600;
  static constexpr std::string_view kHexOpen = "'\\x";
  static constexpr std::string_view kHexClose = "'";

  PgInsertFormat(const ExportText& text, const ExportOptions& options)
      : SqliteFormat(text, options, "true", "false") {}

  std::string Preamble(const std::vector<ExportField>& columns, const ExportOptions& options) {
    problems_.Start(columns);
    blankNull_ = options.blankNull;
    return PgFormat::TableScript(columns, options, text_);
  }

  char* Text(char* at, std::string_view stored, bool readable) {
    bool isUtf8 = !ByteWise();
    stored = Characters(stored);
    *at++ = '\'';
    at = EscapedText(at, stored, SpecialA(), SpecialB(), readable && !isUtf8,
                     [&](char* out, unsigned char c) { return Byte(out, c, isUtf8); });
    *at++ = '\'';
    return at;
  }
  char* FieldText(char* at, const ExportField& field, std::string_view stored) {
    stored = CutAtNul(field, stored);
    if (stored.empty() && blankNull_) return Copy(at, kNull);
    return Text(at, stored, true);
  }
  std::string_view CutAtNul(const ExportField& field, std::string_view stored) {
    return PgValues::CutAtNul(stored, field, problems_);
  }

  VORN_SCAN_INLINE char* Number(char* at, const ExportField& field, std::string_view stored) {
    return PgValues::Number(at, field, stored, problems_, kNull);
  }
  static char* BinaryNumber(char* at, const ExportField&, std::string_view text) {
    return PgValues::BinaryNumber(at, text, "'", kNull);
  }

  // One byte of a string literal: a quote doubled, a control byte but tab and LF as chr(N), a NUL (which
  // PostgreSQL cannot hold, and CutAtNul keeps out of values) left out.
  char* Byte(char* at, unsigned char c, bool isUtf8) const {
    if (c == '\'') {
      *at++ = '\'';
      *at++ = '\'';
      return at;
    }
    if (c == 0) return at;
    if (c >= 0x80) return High(at, c, isUtf8);
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
      at = Copy(at, "'||chr(");
      at = Copy(at, std::to_string(c));
      return Copy(at, ")||'");
    }
    *at++ = static_cast<char>(c);
    return at;
  }
};

}  // namespace vorn
