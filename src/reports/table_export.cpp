// The exports stream: each value is read from the read buffer and written straight into the output buffer in
// pieces of bounded size, and a memo is copied from its file the same way, so memory stays the same for any
// table and any memo. The record loop is one template over the format's policy (export_formats.h), so
// that no choice of format is made per field.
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
#include "formats/field_values.h"
#include "formats/null_flags.h"
#include "formats/record_fields.h"
#include "formats/record_selection.h"
#include "reports/data_out.h"
#include "reports/export_formats.h"
#include "reports/export_scan.h"
#include "reports/field_copy.h"
#include "reports/record_walk.h"
#include "text/text.h"
#include "text/utf8.h"

namespace vorn {
namespace {

// Stored bytes are converted a piece at a time that fits one room of the output.
template <typename Format>
constexpr std::size_t kPiece = (kMaxRoom - 64) / Format::kGrowth;

// A field's name as a column of SQL: in lower case (ASCII letters), a control byte (which sqlite3 would
// not keep inside quotes, a CR) as "_", and "_" for a name of nothing, which PostgreSQL refuses.
std::string SqlColumnName(std::string_view name) {
  std::string column = ToLower(name);
  for (char& c : column)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  return column.empty() ? "_" : column;
}

// The columns of a table, with the null flag bits Visual FoxPro gives them; `sqlNames`: their names as
// SQL's columns (SqlColumnName).
// Where the record number stands instead of a field's bytes: /recno's column, written as a number field.
constexpr std::uint64_t kRecordNumberOffset = UINT64_MAX;
constexpr std::uint32_t kRecordNumberWidth = 20;

std::vector<ExportField> ExportFields(const DbfTable& table, const ExportText& text, bool sqlNames,
                                      bool recordNumbers) {
  std::vector<ExportField> fields;
  if (recordNumbers) {
    ExportField number;
    number.kind = ValueKind::Number;
    number.offset = kRecordNumberOffset;
    number.width = kRecordNumberWidth;
    number.name = "_recno";
    number.type = 'N';
    fields.push_back(number);
  }
  RecordFields record = RecordFieldsOf(table);
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    ExportField field;
    static_cast<StoredField&>(field) = record.fields[i];
    field.name = sqlNames ? SqlColumnName(table.fields[i].name) : table.fields[i].name;
    field.type = table.fields[i].type;
    field.decimals = table.fields[i].decimals;
    // Bytes of no code page: general and picture memos, blobs, dBASE's binary memo, varbinary, and a memo
    // whose Visual FoxPro flag says binary.
    constexpr std::uint8_t kBinaryFlag = 0x04;
    char type = field.type;
    field.binaryData = (field.kind == ValueKind::Memo &&
                        (type == 'G' || type == 'P' || type == 'W' || type == 'B' ||
                         (type == 'M' && (table.fields[i].flags & kBinaryFlag) != 0))) ||
                       (field.kind == ValueKind::VarText && type == 'Q');
    fields.push_back(field);
  }
  // A name the table repeats gets "_2", "_3" and so on (the first free one), so that a JSON object never
  // repeats a member and the CSV header names each column once. Names are compared as they are written:
  // two stored names that convert alike (bytes their code page does not define, each U+FFFD) are one name.
  std::set<std::string> given;
  for (const ExportField& field : fields) given.insert(Utf8Text(field.name, text));
  std::set<std::string> taken;
  for (ExportField& field : fields) {
    if (field.kind == ValueKind::NullFlags) continue;
    if (!taken.insert(Utf8Text(field.name, text)).second) {
      for (int n = 2;; ++n) {
        std::string renamed = field.name + "_" + std::to_string(n);
        std::string shown = Utf8Text(renamed, text);
        if (given.count(shown) == 0 && taken.insert(shown).second) {
          field.name = renamed;
          break;
        }
      }
    }
  }
  return fields;
}

template <typename Format>
class Exporter {
 public:
  Exporter(DataOut& out, const DbfTable& table, MemoSource& memos, const ExportText& text,
           const ExportOptions& options, TerminalCharacters& names, std::string_view tablePath,
           const RecordSelection& selection)
      : out_(out), memos_(memos), text_(text), format_(text, options), options_(options), names_(names),
        tablePath_(tablePath),
        fields_(ExportFields(table, text, Format::kLowerCaseNames, selection.recordNumbers)) {
    for (const ExportField& field : fields_) {
      if (field.kind == ValueKind::NullFlags) {
        nullFlags_ = field;
        hasNullFlags_ = true;
      }
    }
    // The columns: the record number where asked, then the chosen fields in their order.
    std::size_t numbered = selection.recordNumbers ? 1 : 0;
    std::vector<std::size_t> columns;
    if (numbered != 0) columns.push_back(0);
    for (std::size_t index : selection.fields) columns.push_back(index + numbered);
    bool first = !options.withDeleted;
    for (std::size_t column : columns) {
      ExportField& field = fields_[column];
      if (field.kind == ValueKind::NullFlags) continue;
      std::string prefix = format_.Prefix(field.name, first);
      field.prefixLength = prefix.size();
      field.prefix = prefix + std::string(kBlock, '\0');  // block copies read past the end
      std::memcpy(field.shortPrefix.data(), field.prefix.data(), field.shortPrefix.size());
      field.room = field.prefixLength + field.width * Format::kGrowth + 40;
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

  std::size_t Columns() const { return shown_.size(); }

  // What the format writes before the records (a header line, a table's definition).
  void Header() { Put(format_.Preamble(shown_, options_)); }

  // One record, whose bytes `bytes` gives field by field.
  template <typename Bytes>
  void Record(bool deleted, std::uint64_t number, Bytes& bytes) {
    if (deleted && !options_.withDeleted) return;
    format_.AtRecord(number);
    if (std::string_view start = format_.RecordStart(deleted, options_.withDeleted); !start.empty()) Put(start);
    if (hasNullFlags_) {
      std::string_view flags = bytes(nullFlags_);
      std::array<std::uint8_t, kLongestNullFlags> nullBytes;
      std::size_t nullCount = std::min(flags.size(), nullBytes.size());
      if (nullCount > 0) std::memcpy(nullBytes.data(), flags.data(), nullCount);  // the next field may reuse the view
      Fields<true>(bytes, std::span<const std::uint8_t>(nullBytes.data(), nullCount));
    } else if (oneRoom_) {
      char* start = out_.Room(recordRoom_);
      char* at = start;
      for (const ExportField& field : shown_) at = Value(format_.PutPrefix(at, field), field, bytes(field));
      // The line's end in the same room (its slack holds it), when the record has a field to close.
      if (!shown_.empty()) {
        std::memcpy(at, Format::kRecordEnd.data(), Format::kRecordEnd.size());
        out_.Advance(static_cast<std::size_t>(at + Format::kRecordEnd.size() - start));
        return;
      }
      out_.Advance(static_cast<std::size_t>(at - start));
    } else {
      Fields<false>(bytes, {});
    }
    Put(shown_.empty() && !options_.withDeleted ? Format::kEmptyRecordEnd : Format::kRecordEnd);
  }

  template <bool kNulls, typename Bytes>
  void Fields(Bytes& bytes, std::span<const std::uint8_t> nulls) {
    for (const ExportField& field : shown_) {
      bool isNull = kNulls && IsNullBitSet(nulls, field.nullBit);
      std::string_view stored = isNull ? std::string_view() : bytes(field);
      if (kNulls && !isNull && field.kind == ValueKind::VarText)
        stored = VarTextValue(stored, IsNullBitSet(nulls, field.lengthBit));
      if (field.inRoom || isNull) {
        // A null takes its prefix and the null's text whatever the field's width, which may pass one room.
        char* start = out_.Room(isNull ? field.prefixLength + Format::kNull.size() : field.room);
        CopyBlocks(start, field.prefix.data(), field.prefixLength);
        char* at = start + field.prefixLength;
        at = isNull ? Null(at) : Value(at, field, stored);
        out_.Advance(static_cast<std::size_t>(at - start));
        continue;
      }
      Put(std::string_view(field.prefix.data(), field.prefixLength));
      if (field.kind == ValueKind::Memo) {
        Memo(field, stored);
      } else {
        WideText(field, WithoutTrailingBlanks(stored));
      }
    }
  }

  void End() {
    Put(format_.Postamble());
    for (const std::string& problem : format_.Problems())
      out_.TellAfterwards("vorn: " + names_.Name(tablePath_) + ": " + problem + "\n");
    if (!problem_.empty()) out_.TellAfterwards("vorn: " + names_.Name(tablePath_) + ": " + problem_ + "\n");
    out_.End();
  }

 private:
  void Put(std::string_view text) { out_.Append(text); }

  static char* Null(char* at) {
    std::memcpy(at, Format::kNull.data(), Format::kNull.size());
    return at + Format::kNull.size();
  }

  static char* Copy(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }

  // Writes the value of `field` at `at`, which has room for kGrowth bytes a stored byte and 40 more. `stored`
  // lies in the read buffer (or a copy with its slack), so 16 bytes past it may be read. Runs once per field
  // of every record: kept in the record loop.
  VORN_SCAN_INLINE char* Value(char* at, const ExportField& field, std::string_view stored) {
    switch (field.kind) {
      case ValueKind::Text:
        if (char* end = format_.ScannedText(at, stored)) return end;
        return FieldText(at, field, WithoutTrailingBlanks(stored));
      case ValueKind::VarText:
        if constexpr (Format::kHexBlobs) {
          if (field.binaryData) {
            at = Copy(at, Format::kHexOpen);
            at = HexBytes(at, {reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()});
            return Copy(at, Format::kHexClose);
          }
        }
        return FieldText(at, field, WithoutTrailingBlanks(stored));
      case ValueKind::Number: return format_.Number(at, field, stored);
      case ValueKind::Date: return Date(at, field, stored);
      case ValueKind::Logical: {
        Truth truth = TruthOf(stored);
        if constexpr (Format::kTellsUnknownLogicals) {
          if (truth == kUnknown) return format_.UnknownLogical(at, field, stored);
        }
        std::memcpy(at, Format::kTruthWords[truth], 8);
        return at + Format::kTruthLengths[truth];
      }
      case ValueKind::Binary: return Binary(at, field, stored);
      case ValueKind::Memo:
      case ValueKind::NullFlags: return at;
    }
    return at;
  }

  // The bytes of a text the database can hold: up to its first NUL where it holds none (told by the format).
  std::string_view HeldText(const ExportField& field, std::string_view stored) {
    if constexpr (requires { format_.CutAtNul(field, stored); }) {
      return format_.CutAtNul(field, stored);
    } else {
      return stored;
    }
  }

  // A field's text: as the format writes a text, unless it has a rule for a field's own (cut at a NUL).
  char* FieldText(char* at, const ExportField& field, std::string_view stored) {
    if constexpr (requires { format_.FieldText(at, field, stored); }) {
      return format_.FieldText(at, field, stored);
    } else {
      return format_.Text(at, stored, true);
    }
  }

  VORN_SCAN_INLINE char* Date(char* at, const ExportField& field, std::string_view stored) {
    if (stored.size() != 8 || !IsCalendarDate(stored)) {
      std::string_view date = WithoutTrailingBlanks(stored);
      if (IsEmptyDate(date)) return Null(at);
      return format_.OtherDate(at, field, date);
    }
    // YYYYMMDD as YYYY-MM-DD, put together in a register and stored as two words.
    if constexpr (Format::kDateQuote != 0) *at++ = Format::kDateQuote;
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
    if constexpr (Format::kDateQuote != 0) *at++ = Format::kDateQuote;
    return at;
  }

  char* Binary(char* at, const ExportField& field, std::string_view stored) {
    char text[32];
    std::string_view value = BinaryFieldText(field.binary, stored, field.width, text);
    if (IsDateTime(field.binary)) {
      if (value.size() != 14 || value[0] == '*') return Null(at);
      if constexpr (Format::kDateQuote != 0) *at++ = Format::kDateQuote;
      at = Copy(at, value.substr(0, 4));
      *at++ = '-';
      at = Copy(at, value.substr(4, 2));
      *at++ = '-';
      at = Copy(at, value.substr(6, 2));
      *at++ = Format::kTimeSeparator;
      at = Copy(at, value.substr(8, 2));
      *at++ = ':';
      at = Copy(at, value.substr(10, 2));
      *at++ = ':';
      at = Copy(at, value.substr(12, 2));
      if constexpr (Format::kDateQuote != 0) *at++ = Format::kDateQuote;
      return at;
    }
    return format_.BinaryNumber(at, field, value);
  }

  // A text wider than one room of the output: decided over the whole, then written piece by piece.
  void WideText(const ExportField& field, std::string_view stored) {
    stored = HeldText(field, stored);
    if constexpr (requires { format_.BlankIsNull(); }) {
      if (stored.empty() && format_.BlankIsNull()) {
        Put(Format::kNull);
        return;
      }
    }
    std::string converted;
    bool isUtf8 = !format_.ByteWise();
    if (isUtf8) {
      converted = text_.Convert(stored);
      stored = converted;
    }
    bool quotes = false;
    if constexpr (Format::kQuoting == Quoting::Always) quotes = true;
    if constexpr (Format::kQuoting == Quoting::WhereNeeded) quotes = format_.NeedsQuotes(stored);
    if (quotes) Put(Format::kTextOpen);
    Pieces(stored, isUtf8);
    if (quotes) Put(Format::kTextClose);
  }

  // The characters of `text` without the quotes around them, in pieces that each fit a room.
  void Pieces(std::string_view text, bool isUtf8) {
    while (!text.empty()) {
      std::size_t piece = std::min(text.size(), kPiece<Format>);
      char* start = out_.Room(piece * Format::kGrowth + 2);
      char* at = start;
      for (std::size_t i = 0; i < piece; ++i) at = format_.Byte(at, static_cast<unsigned char>(text[i]), isUtf8);
      out_.Advance(static_cast<std::size_t>(at - start));
      text.remove_prefix(piece);
    }
  }

  void Memo(const ExportField& field, std::string_view stored) {
    std::optional<std::uint64_t> block = MemoBlockOf(stored);
    if (!block || *block == 0) {
      Put(Format::kNull);
      return;
    }
    if (memos_.file == nullptr) {
      Tell(memos_.missing);
      Put(Format::kNull);
      return;
    }
    MemoLookup lookup = FindMemo(*memos_.file, *block);
    if (!lookup.place) {
      Tell("its memo file: " + lookup.problem);
      Put(Format::kNull);
      return;
    }
    FileReader& reader = memos_.file->reader;
    MemoPlace place = *lookup.place;
    if constexpr (Format::kHexBlobs) {
      if (field.binaryData) {
        HexMemo(reader, place);
        return;
      }
    }
    bool quotes = MemoNeedsQuotes(reader, place);
    if (quotes) Put(Format::kTextOpen);
    // A character cut by the end of a piece is held back for the next.
    std::string carry;
    ForEachMemoPiece(reader, place, kPiece<Format>, [&](std::string_view bytes, bool last) {
      std::string_view held = HeldText(field, bytes);
      bool cut = held.size() < bytes.size();  // the memo ends at its NUL
      if (format_.ByteWise()) {
        Pieces(held, false);
        return !cut;
      }
      carry.append(held);
      std::size_t complete = last || cut ? carry.size() : text_.WholeCharacters(carry);
      Pieces(text_.Convert(std::string_view(carry).substr(0, complete)), true);
      carry.erase(0, complete);
      return !cut;
    });
    if (!carry.empty()) Pieces(text_.Convert(carry), true);
    if (quotes) Put(Format::kTextClose);
  }

  // A binary memo as a database's hex literal, its bytes as they are, in pieces.
  void HexMemo(FileReader& reader, const MemoPlace& place) {
    Put(Format::kHexOpen);
    ForEachMemoPiece(reader, place, kPiece<Format>, [&](std::string_view bytes, bool) {
      char* start = out_.Room(bytes.size() * 2);
      std::span<const std::uint8_t> piece(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      out_.Advance(static_cast<std::size_t>(HexBytes(start, piece) - start));
      return true;
    });
    Put(Format::kHexClose);
  }

  static char* HexBytes(char* at, std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::uint8_t byte : bytes) {
      *at++ = kHex[byte >> 4];
      *at++ = kHex[byte & 15];
    }
    return at;
  }

  // The format's quoting rule over a memo's bytes, read from its file ahead of writing them.
  bool MemoNeedsQuotes(FileReader& reader, const MemoPlace& place) {
    if constexpr (Format::kQuoting != Quoting::WhereNeeded) {
      return Format::kQuoting == Quoting::Always;
    } else {
      if (place.length == 0) return false;
      bool first = true, quoted = false;
      char last = 0;
      ForEachMemoPiece(reader, place, kPiece<Format>, [&](std::string_view bytes, bool) {
        quoted = (first && format_.QuotedEdge(bytes.front())) ||
                 std::any_of(bytes.begin(), bytes.end(), [&](char c) { return format_.QuotedByte(c); });
        first = false;
        last = bytes.back();
        return !quoted;
      });
      if (quoted) return true;
      return format_.QuotedEdge(last);
    }
  }

  void Tell(const std::string& problem) {
    if (problem_.empty()) problem_ = problem;
  }

  DataOut& out_;
  MemoSource& memos_;
  const ExportText& text_;
  Format format_;
  const ExportOptions& options_;
  TerminalCharacters& names_;
  std::string_view tablePath_;
  std::vector<ExportField> fields_;
  std::vector<ExportField> shown_;  // the columns: every field but _NullFlags
  std::size_t recordRoom_ = 0;
  bool oneRoom_ = false;
  ExportField nullFlags_;
  bool hasNullFlags_ = false;
  std::string problem_;  // the first memo that could not be read, told once the table is written
};

template <typename Format>
RecordsHeld ExportTable(DataOut& out, FileReader& records, const DbfTable& table, std::string_view currentPath,
                        TerminalCharacters& names, MemoSource& memos, const ExportText& text,
                        const ExportOptions& options, const RecordSelection& selection) {
  Exporter<Format> exporter(out, table, memos, text, options, names, currentPath, selection);
  if constexpr (Format::kMostColumns > 0) {
    // A database takes a table of at least one column and at most its limit.
    std::size_t columns = exporter.Columns() + (options.withDeleted ? 1 : 0);
    if (columns == 0 || columns > Format::kMostColumns) {
      out.TellAfterwards("vorn: " + names.Name(currentPath) + ": " + std::to_string(columns) +
                         " columns, and the database takes 1 to " + std::to_string(Format::kMostColumns) +
                         "; skipped\n");
      return {UINT64_MAX, false};
    }
  }
  exporter.Header();
  RecordsHeld held;
  if (selection.recordNumbers || !selection.conditions.empty()) {
    // The record number's column reads its digits from here, right-aligned as a number field stores them.
    std::array<char, kRecordNumberWidth + kReadSlack> number{};
    auto utf8 = [&](std::string_view stored) { return Utf8Text(stored, text); };
    held = WalkRecords(
        records, table,
        [&](std::uint8_t flag, std::uint64_t at, auto, auto& bytes) {
          if (!MeetsConditions(selection, bytes, utf8)) return;
          auto numbered = [&](const auto& field) {
            if (field.offset != kRecordNumberOffset) return bytes(field);
            std::string digits = std::to_string(at);
            std::fill(number.begin(), number.end(), ' ');
            std::memcpy(number.data() + kRecordNumberWidth - digits.size(), digits.data(), digits.size());
            return std::string_view(number.data(), kRecordNumberWidth);
          };
          exporter.Record(flag == '*', at, numbered);
        },
        selection.firstIndex, selection.endIndex);
  } else {
    held = WalkRecords(
        records, table,
        [&](std::uint8_t flag, std::uint64_t at, auto, auto& bytes) { exporter.Record(flag == '*', at, bytes); },
        selection.firstIndex, selection.endIndex);
  }
  exporter.End();
  return held;
}

}  // namespace

std::string SqlTableName(std::string_view fileName) {
  std::string stem(fileName.substr(0, std::min(fileName.size(), fileName.rfind('.'))));
  std::string name = ToLower(stem);
  for (char& c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) c = '_';
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name = "t_" + name;
  return name;
}

bool ExportRecords(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view currentPath,
                   TerminalCharacters& names, MemoSource& memos, const ExportText& text,
                   const ExportOptions& options) {
  FileReader records;
  if (!OpenReader(records, files, currentPath)) {
    WriteProblem(writer, "vorn: " + names.Name(currentPath) + ": cannot be opened\n");
    return false;
  }
  ResolvedSelection resolved = ResolveSelection(options.selection, table, SpanOfRecords(records, table).count);
  if (!resolved.problem.empty()) {
    WriteProblem(writer, "vorn: " + names.Name(currentPath) + ": " + names.Name(resolved.problem) + "; skipped\n");
    return false;
  }
  const RecordSelection& selection = resolved.selection;
  RecordsHeld held;
  {
    DataOut out(writer);
    switch (options.format) {
      case ExportFormat::Csv:
        held = ExportTable<CsvFormat>(out, records, table, currentPath, names, memos, text, options, selection);
        break;
      case ExportFormat::Json:
        held = ExportTable<JsonFormat>(out, records, table, currentPath, names, memos, text, options, selection);
        break;
      case ExportFormat::Sqlite:
        held = ExportTable<SqliteFormat>(out, records, table, currentPath, names, memos, text, options, selection);
        break;
      case ExportFormat::Postgres:
        held = ExportTable<PgFormat>(out, records, table, currentPath, names, memos, text, options, selection);
        break;
      case ExportFormat::PostgresInserts:
        held = ExportTable<PgInsertFormat>(out, records, table, currentPath, names, memos, text, options, selection);
        break;
    }
  }
  if (held.whole != UINT64_MAX && table.header.recordCount > held.whole)
    WriteProblem(writer, "vorn: " + names.Name(currentPath) + ": the header counts " +
                             std::to_string(table.header.recordCount) + " records, the file holds " +
                             std::to_string(held.whole) + (held.partOfOne ? " and part of one more" : "") + "\n");
  return held.whole != UINT64_MAX;
}

}  // namespace vorn
