// The exports stream: each value is read from the read buffer and written straight into the output buffer in
// pieces of bounded size, and a memo is copied from its file the same way, so memory stays the same for any
// table and any memo.
#include "reports/table_export.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "formats/binary_values.h"
#include "formats/dbf_versions.h"
#include "formats/null_flags.h"
#include "formats/record_fields.h"
#include "reports/export_scan.h"
#include "reports/field_copy.h"
#include "text/utf8.h"

namespace vorn {
namespace {

// A column: the field's place and kind in the record, and what the export writes before its value.
struct ExportField : StoredField {
  std::string name;    // as stored
  std::string prefix;  // what the record holds before the value: a separator, or the JSON name (padded)
  std::size_t prefixLength = 0;
  std::array<char, 16> shortPrefix{};  // the prefix, when it has no more than 16 bytes: copied without a loop
  std::size_t room = 0;  // the most the prefix and the value take
  bool inRoom = false;   // written in one room of the output (else a memo, or a text wider than a room)
};

// One stored byte gives at most kGrowth output bytes (a JSON escape of six, or a character of four), and
// stored bytes are converted a piece at a time that fits one room of the output so.
constexpr std::size_t kGrowth = 6;
constexpr std::size_t kPiece = (kMaxRoom - 64) / kGrowth;

// The columns of a table, with the null flag bits Visual FoxPro gives them.
std::vector<ExportField> ExportFields(const DbfTable& table) {
  std::vector<ExportField> fields;
  RecordFields record = RecordFieldsOf(table);
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    ExportField field;
    static_cast<StoredField&>(field) = record.fields[i];
    field.name = table.fields[i].name;
    fields.push_back(field);
  }
  // A name the table repeats gets "_2", "_3" and so on (the first free one), so that a JSON object never
  // repeats a member and the CSV header names each column once.
  std::set<std::string> given;
  for (const ExportField& field : fields) given.insert(field.name);
  std::set<std::string> taken;
  for (ExportField& field : fields) {
    if (field.kind == ValueKind::NullFlags) continue;
    if (!taken.insert(field.name).second) {
      for (int n = 2;; ++n) {
        std::string renamed = field.name + "_" + std::to_string(n);
        if (given.count(renamed) == 0 && taken.insert(renamed).second) {
          field.name = renamed;
          break;
        }
      }
    }
  }
  return fields;
}

// How a byte of a text is written.
enum ByteClass : std::uint8_t { kPlain, kHigh, kQuote, kQuoteTrigger, kControl, kEscape };

class Exporter {
 public:
  Exporter(LineWriter& writer, const DbfTable& table, MemoSource& memos, const ExportText& text,
           const ExportOptions& options, TerminalCharacters& names, std::string_view tablePath)
      : writer_(writer), out_(writer), memos_(memos), text_(text), options_(options), names_(names),
        tablePath_(tablePath),
        json_(options.format == ExportFormat::Json), fields_(ExportFields(table)) {
    bool safe = text.terminalSafe();
    for (int c = 0; c < 256; ++c) {
      bool control = c < 0x20 || c == 0x7F;
      csvClass_[c] = c >= 0x80 ? kHigh : control ? (safe ? kControl : kPlain) : kPlain;
      jsonClass_[c] = c >= 0x80 ? kHigh : control ? kEscape : kPlain;
    }
    if (!safe) csvClass_['\r'] = csvClass_['\n'] = kQuoteTrigger;
    csvClass_['"'] = kQuote;
    csvClass_[static_cast<unsigned char>(options.separator)] = kQuoteTrigger;
    jsonClass_['"'] = jsonClass_['\\'] = kEscape;
    bool first = !options.withDeleted;
    for (ExportField& field : fields_) {
      if (field.kind == ValueKind::NullFlags) {
        nullFlags_ = field;
        hasNullFlags_ = true;
        continue;
      }
      std::string prefix;
      if (json_) {
        prefix = first ? "{" : ",";
        prefix += Escaped(field.name) + ":";
      } else if (!first) {
        prefix = std::string(1, options.separator);
      }
      field.prefixLength = prefix.size();
      field.prefix = prefix + std::string(kBlock, '\0');  // block copies read past the end
      std::memcpy(field.shortPrefix.data(), field.prefix.data(), field.shortPrefix.size());
      field.room = field.prefixLength + field.width * kGrowth + 40;
      field.inRoom = field.kind != ValueKind::Memo && field.room <= kMaxRoom;
      shown_.push_back(field);
      first = false;
    }
    // A record whose values all fit one room of the output is written in one, without a check per field.
    recordRoom_ = 16;
    oneRoom_ = true;
    for (const ExportField& field : shown_) {
      recordRoom_ += field.room;
      oneRoom_ = oneRoom_ && field.inRoom;
    }
    oneRoom_ = oneRoom_ && recordRoom_ <= kMaxRoom;
  }

  void Header() {
    if (json_) return;
    std::string line = options_.withDeleted ? "_deleted" : "";
    bool first = !options_.withDeleted;
    for (const ExportField& field : shown_) {
      if (!first) line += options_.separator;
      first = false;
      line += Escaped(field.name);
    }
    Put(line);
    Put("\r\n");
  }

  // One record, whose bytes `bytes` gives field by field.
  template <typename Bytes>
  void Record(bool deleted, Bytes& bytes) {
    if (json_) {
      RecordAs<true>(deleted, bytes);
    } else {
      RecordAs<false>(deleted, bytes);
    }
  }

  // The format fixed at compile time, so the record loop has no test of it per field.
  template <bool kJson, typename Bytes>
  void RecordAs(bool deleted, Bytes& bytes) {
    if (deleted && !options_.withDeleted) return;
    if (options_.withDeleted) {
      if constexpr (kJson) {
        Put(deleted ? "{\"_deleted\":true" : "{\"_deleted\":false");
      } else if (deleted) {
        Put("*");
      }
    }
    if (hasNullFlags_) {
      std::string_view flags = bytes(nullFlags_);
      std::array<std::uint8_t, kLongestNullFlags> nullBytes;
      std::size_t nullCount = std::min(flags.size(), nullBytes.size());
      if (nullCount > 0) std::memcpy(nullBytes.data(), flags.data(), nullCount);  // the next field may reuse the view
      Fields<true>(bytes, std::span<const std::uint8_t>(nullBytes.data(), nullCount));
    } else if (oneRoom_) {
      char* start = out_.Room(recordRoom_);
      char* at = start;
      for (const ExportField& field : shown_) {
        if constexpr (kJson) {
          if (field.prefixLength <= field.shortPrefix.size()) {
            std::memcpy(at, field.shortPrefix.data(), field.shortPrefix.size());
          } else {
            CopyBlocks(at, field.prefix.data(), field.prefixLength);
          }
        } else {
          *at = options_.separator;  // the first field's prefix is empty: the next value covers it
        }
        at = Value<kJson>(at + field.prefixLength, field, bytes(field));
      }
      // The line's end in the same room (its slack holds it), when the record has a field to close.
      if (!shown_.empty()) {
        std::memcpy(at, kJson ? "}\n" : "\r\n", 2);
        out_.Advance(static_cast<std::size_t>(at + 2 - start));
        return;
      }
      out_.Advance(static_cast<std::size_t>(at - start));
    } else {
      Fields<false>(bytes, {});
    }
    if constexpr (kJson) {
      Put(shown_.empty() && !options_.withDeleted ? "{}\n" : "}\n");
    } else {
      Put("\r\n");
    }
  }

  template <bool kNulls, typename Bytes>
  void Fields(Bytes& bytes, std::span<const std::uint8_t> nulls) {
    for (const ExportField& field : shown_) {
      bool isNull = kNulls && IsNullBitSet(nulls, field.nullBit);
      std::string_view stored = isNull ? std::string_view() : bytes(field);
      if (kNulls && !isNull && field.kind == ValueKind::VarText)
        stored = VarTextValue(stored, IsNullBitSet(nulls, field.lengthBit));
      if (field.inRoom || isNull) {
        // A null takes its prefix and "null" whatever the field's width, which may pass one room.
        char* start = out_.Room(isNull ? field.prefixLength + 4 : field.room);
        CopyBlocks(start, field.prefix.data(), field.prefixLength);
        char* at = start + field.prefixLength;
        at = isNull ? Null(at) : json_ ? Value<true>(at, field, stored) : Value<false>(at, field, stored);
        out_.Advance(static_cast<std::size_t>(at - start));
        continue;
      }
      Put(std::string_view(field.prefix.data(), field.prefixLength));
      if (field.kind == ValueKind::Memo) {
        Memo(stored);
      } else {
        WideText(WithoutTrailingBlanks(stored));
      }
    }
  }

  void End() {
    out_.End();
    if (!problem_.empty()) WriteProblem(writer_, "vorn: " + names_.Name(tablePath_) + ": " + problem_ + "\n");
  }

 private:
  void Put(std::string_view text) { out_.Append(text); }

  // A stored text (a name) as the format writes it, quotes included, for the once-a-table texts.
  std::string Escaped(std::string_view stored) {
    std::string out(stored.size() * kGrowth + 8, '\0');
    char* end = json_ ? JsonText(out.data(), stored) : CsvText(out.data(), stored);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
  }

  char* Null(char* at) const {
    if (json_) {
      std::memcpy(at, "null", 4);
      at += 4;
    }
    return at;
  }

  char* Copy(char* at, std::string_view text) const {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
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

  // A stored text as a CSV field: quoted when it holds the separator, a quote or a line end, or begins or
  // ends with a blank. It is written unquoted and moved one byte on if it turns out to need quotes.
  // `readable`: 16 bytes past the text may be read.
  char* CsvText(char* at, std::string_view stored, bool readable = false) {
    bool isUtf8 = !text_.byteWise();
    if (isUtf8) {
      converted_ = text_.Convert(stored);
      stored = converted_;
    }
    char* start = at;
    bool quote = !stored.empty() && (stored.front() == ' ' || stored.front() == '\t' || stored.back() == ' ' ||
                                     stored.back() == '\t');
    const char* in = stored.data();
    std::size_t size = stored.size();
    std::size_t i = 0;
    while (i < size) {
      std::size_t run = CopyPlainRun(at, in + i, size - i, options_.separator, '"', readable && !isUtf8);
      at += run;
      i += run;
      if (i == size) break;
      auto c = static_cast<unsigned char>(in[i++]);
      quote = quote || IsQuotedByte(static_cast<char>(c));
      at = CsvByte(at, c, isUtf8);
    }
    if (quote) {
      std::memmove(start + 1, start, static_cast<std::size_t>(at - start));
      *start = '"';
      ++at;
      *at++ = '"';
    }
    return at;
  }

  // A stored text as a JSON string.
  char* JsonText(char* at, std::string_view stored, bool readable = false) {
    bool isUtf8 = !text_.byteWise();
    if (isUtf8) {
      converted_ = text_.Convert(stored);
      stored = converted_;
    }
    *at++ = '"';
    const char* in = stored.data();
    std::size_t size = stored.size();
    std::size_t i = 0;
    while (i < size) {
      std::size_t run = CopyPlainRun(at, in + i, size - i, '"', '\\', readable && !isUtf8);
      at += run;
      i += run;
      if (i == size) break;
      at = JsonByte(at, static_cast<unsigned char>(in[i++]), isUtf8);
    }
    *at++ = '"';
    return at;
  }

  template <bool kJson>
  char* Text(char* at, std::string_view stored, bool readable) {
    return kJson ? JsonText(at, stored, readable) : CsvText(at, stored, readable);
  }

  // Writes the value of `field` at `at`, which has room for kGrowth bytes a stored byte and 40 more. `stored`
  // lies in the read buffer (or a copy with its slack), so 16 bytes past it may be read. Runs once per field
  // of every record: kept in the record loop.
  template <bool kJson>
  VORN_SCAN_INLINE char* Value(char* at, const ExportField& field, std::string_view stored) {
    switch (field.kind) {
      case ValueKind::Text:
#if defined(__SSE2__)
      {
        // The common case in one pass: plain text, written as it stands, cut at its trailing blanks.
        char* text = kJson ? at + 1 : at;
        FieldScan scan = kJson ? ScanField(text, stored.data(), stored.size(), '"', '\\')
                               : ScanField(text, stored.data(), stored.size(), options_.separator, '"');
        if (scan.plain && text_.byteWise() && (kJson || scan.kept == 0 || (stored[0] != ' '))) {
          if (!kJson) return text + scan.kept;
          *at = '"';
          text[scan.kept] = '"';
          return text + scan.kept + 1;
        }
      }
#endif
        return Text<kJson>(at, WithoutTrailingBlanks(stored), true);
      case ValueKind::VarText: return Text<kJson>(at, WithoutTrailingBlanks(stored), true);
      case ValueKind::Number: {
#if defined(__SSE2__)
        if (stored.size() <= 16) {
          std::size_t length = kJson ? CopyNumber(at, stored.data(), stored.size(), '"', '\\', true)
                                     : CopyNumber(at, stored.data(), stored.size(), options_.separator, '"', false);
          if (length != SIZE_MAX && (length != 0 || !kJson)) return at + length;
        }
#endif
        std::string_view digits = WithoutBlanks(stored);
        if (!kJson) {
          // Digits, a sign and a point are plain: the usual number is copied as it stands.
          std::size_t run = CopyPlainRun(at, digits.data(), digits.size(), options_.separator, '"', true);
          return run == digits.size() ? at + run : CsvText(at, digits, true);
        }
        if (IsPlainNumber(digits)) return Copy(at, digits);
        std::string number = PlainNumber(digits);
        return number.empty() ? Null(at) : Copy(at, number);
      }
      case ValueKind::Date: return Date<kJson>(at, stored);
      case ValueKind::Logical: {
        static constexpr char kJsonWords[3][8] = {"null", "true", "false"};
        static constexpr std::uint8_t kJsonLengths[3] = {4, 4, 5};
        static constexpr char kCsvWords[3][8] = {"", "T", "F"};
        static constexpr std::uint8_t kCsvLengths[3] = {0, 1, 1};
        Truth truth = TruthOf(stored);
        std::memcpy(at, kJson ? kJsonWords[truth] : kCsvWords[truth], 8);
        return at + (kJson ? kJsonLengths[truth] : kCsvLengths[truth]);
      }
      case ValueKind::Binary: return Binary(at, field, stored);
      case ValueKind::Memo:
      case ValueKind::NullFlags: return at;
    }
    return at;
  }

  template <bool kJson>
  VORN_SCAN_INLINE char* Date(char* at, std::string_view stored) {
    if (stored.size() != 8 || !IsCalendarDate(stored)) {
      std::string_view date = WithoutTrailingBlanks(stored);
      if (IsEmptyDate(date)) return Null(at);
      return Text<kJson>(at, date, true);
    }
    // YYYYMMDD as YYYY-MM-DD, put together in a register and stored as two words.
    if constexpr (kJson) *at++ = '"';
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t digits;
      std::memcpy(&digits, stored.data(), 8);
      std::uint64_t head = (digits & 0xFFFFFFFFULL) | (std::uint64_t{'-'} << 32) |
                           (((digits >> 32) & 0xFFFF) << 40) | (std::uint64_t{'-'} << 56);
      auto tail = static_cast<std::uint16_t>(digits >> 48);
      std::memcpy(at, &head, 8);
      std::memcpy(at + 8, &tail, 2);
    } else {
      std::memcpy(at, stored.data(), 4);
      at[4] = '-';
      std::memcpy(at + 5, stored.data() + 4, 2);
      at[7] = '-';
      std::memcpy(at + 8, stored.data() + 6, 2);
    }
    at += 10;
    if constexpr (kJson) *at++ = '"';
    return at;
  }

  char* Binary(char* at, const ExportField& field, std::string_view stored) {
    char text[32];
    std::size_t length =
        stored.size() == field.width
            ? BinaryText(field.binary, {reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()}, text)
            : 0;
    std::string_view value(text, length);
    if (IsDateTime(field.binary)) {
      if (value.size() != 14 || value[0] == '*') return Null(at);
      if (json_) *at++ = '"';
      at = Copy(at, value.substr(0, 4));
      *at++ = '-';
      at = Copy(at, value.substr(4, 2));
      *at++ = '-';
      at = Copy(at, value.substr(6, 2));
      *at++ = 'T';
      at = Copy(at, value.substr(8, 2));
      *at++ = ':';
      at = Copy(at, value.substr(10, 2));
      *at++ = ':';
      at = Copy(at, value.substr(12, 2));
      if (json_) *at++ = '"';
      return at;
    }
    // JSON has no NaN or infinity.
    if (value.empty() || (json_ && value.find_first_of("ni") != std::string_view::npos)) return Null(at);
    return Copy(at, value);
  }

  // A text wider than one room of the output: decided over the whole, then written piece by piece.
  void WideText(std::string_view stored) {
    std::string converted;
    bool isUtf8 = !text_.byteWise();
    if (isUtf8) {
      converted = text_.Convert(stored);
      stored = converted;
    }
    bool quotes = json_ || NeedsQuotes(stored);
    if (quotes) Put("\"");
    Pieces(stored, isUtf8);
    if (quotes) Put("\"");
  }

  bool NeedsQuotes(std::string_view text) const {
    if (text.empty()) return false;
    if (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t') return true;
    return std::any_of(text.begin(), text.end(), [&](char c) { return IsQuotedByte(c); });
  }

  bool IsQuotedByte(char c) const {
    std::uint8_t type = csvClass_[static_cast<unsigned char>(c)];
    return type == kQuote || type == kQuoteTrigger;
  }

  // The characters of `text` without the quotes around them, in pieces that each fit a room.
  void Pieces(std::string_view text, bool isUtf8) {
    while (!text.empty()) {
      std::size_t piece = std::min(text.size(), kPiece);
      char* start = out_.Room(piece * kGrowth + 2);
      char* at = start;
      for (std::size_t i = 0; i < piece; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        at = json_ ? JsonByte(at, c, isUtf8) : CsvByte(at, c, isUtf8);
      }
      out_.Advance(static_cast<std::size_t>(at - start));
      text.remove_prefix(piece);
    }
  }

  // One byte of a text as CSV writes it (the quotes around the field are decided over the whole field).
  char* CsvByte(char* at, unsigned char c, bool isUtf8) const {
    switch (csvClass_[c]) {
      case kQuote:
        *at++ = '"';
        *at++ = '"';
        return at;
      case kControl: *at++ = '?'; return at;
      case kHigh: return High(at, c, isUtf8);
      default: *at++ = static_cast<char>(c); return at;
    }
  }

  // One byte of a text as a JSON string holds it: as it is, by its escape letter, or as \u00XX.
  char* JsonByte(char* at, unsigned char c, bool isUtf8) const {
    static constexpr char kHex[] = "0123456789abcdef";
    if (jsonClass_[c] == kPlain) {
      *at++ = static_cast<char>(c);
      return at;
    }
    if (jsonClass_[c] == kHigh) return High(at, c, isUtf8);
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

  void Memo(std::string_view stored) {
    std::optional<std::uint64_t> block = MemoBlockOf(stored);
    if (!block || *block == 0) {
      if (json_) Put("null");
      return;
    }
    if (memos_.file == nullptr) {
      Tell(memos_.missing);
      if (json_) Put("null");
      return;
    }
    MemoLookup lookup = FindMemo(*memos_.file, *block);
    if (!lookup.place) {
      Tell("its memo file: " + lookup.problem);
      if (json_) Put("null");
      return;
    }
    FileReader& reader = memos_.file->reader;
    MemoPlace place = *lookup.place;
    bool quotes = json_ || MemoNeedsQuotes(reader, place);
    if (quotes) Put("\"");
    // A character cut by the end of a piece is held back for the next.
    std::string carry;
    SeekTo(reader, place.offset);
    std::uint64_t left = place.length;
    while (left > 0) {
      std::span<const std::uint8_t> piece =
          PeekBytes(reader, static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece)));
      if (piece.empty()) break;  // the memo file has shrunk
      SkipBytes(reader, piece.size());
      left -= piece.size();
      std::string_view bytes(reinterpret_cast<const char*>(piece.data()), piece.size());
      if (text_.byteWise()) {
        Pieces(bytes, false);
        continue;
      }
      carry.append(bytes);
      std::size_t complete = left == 0 ? carry.size() : text_.WholeCharacters(carry);
      Pieces(text_.Convert(std::string_view(carry).substr(0, complete)), true);
      carry.erase(0, complete);
    }
    if (!carry.empty()) Pieces(text_.Convert(carry), true);
    if (quotes) Put("\"");
  }

  bool MemoNeedsQuotes(FileReader& reader, const MemoPlace& place) {
    if (place.length == 0) return false;
    SeekTo(reader, place.offset);
    std::uint64_t left = place.length;
    bool first = true;
    char last = 0;
    while (left > 0) {
      std::span<const std::uint8_t> piece =
          PeekBytes(reader, static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece)));
      if (piece.empty()) break;
      std::string_view bytes(reinterpret_cast<const char*>(piece.data()), piece.size());
      if (first && (bytes.front() == ' ' || bytes.front() == '\t')) return true;
      first = false;
      if (std::any_of(bytes.begin(), bytes.end(), [&](char c) { return IsQuotedByte(c); })) return true;
      last = bytes.back();
      SkipBytes(reader, piece.size());
      left -= piece.size();
    }
    return last == ' ' || last == '\t';
  }

  void Tell(const std::string& problem) {
    if (problem_.empty()) problem_ = problem;
  }

  LineWriter& writer_;
  DataOut out_;
  MemoSource& memos_;
  const ExportText& text_;
  const ExportOptions& options_;
  TerminalCharacters& names_;
  std::string_view tablePath_;
  bool json_;
  std::vector<ExportField> fields_;
  std::vector<ExportField> shown_;  // the columns: every field but _NullFlags
  std::size_t recordRoom_ = 0;
  bool oneRoom_ = false;
  ExportField nullFlags_;
  bool hasNullFlags_ = false;
  std::array<std::uint8_t, 256> csvClass_{};
  std::array<std::uint8_t, 256> jsonClass_{};
  std::string problem_;  // the first memo that could not be read, told once the table is written
  std::string converted_;  // a text of a code page that converts text by text, as UTF-8
};

}  // namespace

void ExportRecords(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view currentPath,
                   TerminalCharacters& names, MemoSource& memos, const ExportText& text,
                   const ExportOptions& options) {
  FileReader records;
  if (!OpenReader(records, files, currentPath)) {
    WriteProblem(writer, "vorn: " + names.Name(currentPath) + ": cannot be opened\n");
    return;
  }
  Exporter exporter(writer, table, memos, text, options, names, currentPath);
  exporter.Header();
  std::uint64_t recordSize = RecordBytes(table);
  // Only records that begin inside the file are written; the end-of-file mark (0x1A) after the last whole
  // record is no record, though it begins one.
  SeekTo(records, table.recordsStart);
  std::uint64_t whole = BytesLeft(records) / recordSize;
  std::uint64_t rest = BytesLeft(records) % recordSize;
  if (rest == 1) {
    SeekTo(records, table.recordsStart + whole * recordSize);
    std::span<const std::uint8_t> last = PeekBytes(records, 1);
    if (!last.empty() && last[0] == 0x1A) rest = 0;
    SeekTo(records, table.recordsStart);
  }
  std::uint64_t inFile = whole + (rest > 0 ? 1 : 0);
  std::uint64_t count = std::min<std::uint64_t>(table.header.recordCount, inFile);
  std::vector<char> scratch;
  for (std::uint64_t number = 0; number < count; ++number) {
    std::uint64_t start = records.position;
    std::span<const std::uint8_t> whole = PeekBytes(records, static_cast<std::size_t>(std::min<std::uint64_t>(recordSize, kReadBufferSize)));
    if (whole.empty()) break;  // the file has shrunk
    bool deleted = whole[0] == '*';
    if (whole.size() == recordSize) {
      auto bytes = [&](const ExportField& field) {
        return std::string_view(reinterpret_cast<const char*>(whole.data() + field.offset), field.width);
      };
      exporter.Record(deleted, bytes);
    } else {
      // A record wider than the read buffer, or cut short by the end of the file: field by field, zeros
      // where the file ends.
      auto bytes = [&](const ExportField& field) {
        // A field of no width: a view that points at readable bytes, as the value writers read 16 past it.
        static constexpr char kNothing[kReadSlack + 1] = {};
        if (field.width == 0) return std::string_view(kNothing, 0);
        SeekTo(records, start + field.offset);
        std::span<const std::uint8_t> piece = PeekBytes(records, field.width);
        if (piece.size() == field.width) return std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size());
        scratch.assign(field.width + kReadSlack, 0);  // the slack that texts are read with
        ReadBytes(records, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(scratch.data()), field.width));
        return std::string_view(scratch.data(), field.width);
      };
      exporter.Record(deleted, bytes);
    }
    SeekTo(records, start + recordSize);
  }
  exporter.End();
  CloseReader(records);
  if (table.header.recordCount > whole)
    WriteProblem(writer, "vorn: " + names.Name(currentPath) + ": the header counts " +
                             std::to_string(table.header.recordCount) + " records, the file holds " +
                             std::to_string(whole) + (rest > 0 ? " and part of one more" : "") + "\n");
}

}  // namespace vorn
