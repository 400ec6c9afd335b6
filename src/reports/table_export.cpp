// The exports stream: each value is read from the read buffer and written straight into the output buffer in
// pieces of bounded size, and a memo is copied from its file the same way, so memory stays the same for any
// table and any memo.
#include "reports/table_export.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "formats/binary_values.h"
#include "formats/dbf_versions.h"
#include "text/utf8.h"

namespace vorn {
namespace {

enum class ValueKind { Text, VarText, Number, Date, Logical, Memo, Binary, NullFlags };

struct ExportField {
  ValueKind kind = ValueKind::Text;
  BinaryType binary = BinaryType::None;
  std::uint64_t offset = 0;  // in the record, whose first byte is the deletion flag
  std::uint32_t width = 0;
  int nullBit = -1;    // the bit of _NullFlags that makes the value null
  int lengthBit = -1;  // the bit that says a varchar's length is in its last byte
  std::string name;    // as stored
};

// Stored bytes are converted this many at a time; one stored byte gives at most kGrowth output bytes
// (a JSON escape of six, or a character of four).
constexpr std::size_t kPiece = 8192;
constexpr std::size_t kGrowth = 6;
static_assert(kPiece * kGrowth + 64 <= kMaxRoom);

ValueKind KindOf(const FieldDescriptor& field, BinaryType binary) {
  if (binary == BinaryType::MemoBlock) return ValueKind::Memo;
  if (binary != BinaryType::None) return ValueKind::Binary;
  switch (field.type) {
    case 'N':
    case 'F': return ValueKind::Number;
    case 'D': return ValueKind::Date;
    case 'L': return ValueKind::Logical;
    case 'M':
    case 'G':
    case 'P':
    case 'B': return ValueKind::Memo;  // B here is dBASE's binary memo: Visual FoxPro's double is binary above
    case 'V':
    case 'Q': return ValueKind::VarText;
    case '0': return ValueKind::NullFlags;
    default: return ValueKind::Text;
  }
}

// Visual FoxPro gives each field that may be null a bit of _NullFlags, and each varchar one more, in field
// order (Microsoft, "Table File Structure": the null flags field).
std::vector<ExportField> ExportFields(const DbfTable& table) {
  std::vector<ExportField> fields;
  std::uint64_t offset = 1;
  int nextBit = 0;
  for (const FieldDescriptor& descriptor : table.fields) {
    ExportField field;
    field.binary = BinaryTypeOf(descriptor, table.header.version, table.form);
    field.kind = KindOf(descriptor, field.binary);
    field.offset = offset;
    field.width = DataWidth(descriptor);
    field.name = descriptor.name;
    if (IsVisualFoxProVersion(table.header.version) && field.kind != ValueKind::NullFlags) {
      if ((descriptor.flags & 0x02) != 0) field.nullBit = nextBit++;
      if (field.kind == ValueKind::VarText) field.lengthBit = nextBit++;
    }
    offset += field.width;
    fields.push_back(field);
  }
  return fields;
}

std::string_view TrimmedRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

std::string_view TrimmedBoth(std::string_view text) {
  text = TrimmedRight(text);
  std::size_t first = 0;
  while (first < text.size() && (text[first] == ' ' || text[first] == '\0')) ++first;
  return text.substr(first);
}

bool IsDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Eight digits that name a day of the years 1 to 9999.
bool IsCalendarDate(std::string_view stored) {
  if (stored.size() != 8 || !IsDigits(stored)) return false;
  int year = Number(stored.substr(0, 4));
  int month = Number(stored.substr(4, 2));
  int day = Number(stored.substr(6, 2));
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day <= (leap ? 29 : 28);
}

// A stored number in JSON's form: "+" dropped, leading zeros dropped, "0" before a bare point, a bare point at
// the end dropped; the digits themselves never change. Empty when the text is no number.
std::string JsonNumber(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  std::size_t intStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::string_view whole = text.substr(intStart, i - intStart);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    std::size_t fractionStart = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    fraction = text.substr(fractionStart, i - fractionStart);
  }
  if (whole.empty() && fraction.empty()) return {};
  std::string exponent;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    exponent += 'e';
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) exponent += text[i++];
    std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digitsStart) return {};
    exponent += text.substr(digitsStart, i - digitsStart);
  }
  if (i != text.size()) return {};
  std::size_t zeros = 0;
  while (zeros + 1 < whole.size() && whole[zeros] == '0') ++zeros;
  whole.remove_prefix(zeros);
  out += whole.empty() ? std::string_view("0") : whole;
  if (!fraction.empty()) {
    out += '.';
    out += fraction;
  }
  return out + exponent;
}

// How the two formats write a text's characters.
struct CsvEscape {
  bool terminalSafe;
  char* operator()(char* at, unsigned char c) const {
    if (c == '"') {
      *at++ = '"';
      *at++ = '"';
    } else if (terminalSafe && (c < 0x20 || c == 0x7F)) {
      *at++ = '?';
    } else {
      *at++ = static_cast<char>(c);
    }
    return at;
  }
};

struct JsonEscape {
  char* operator()(char* at, unsigned char c) const {
    static constexpr char kHex[] = "0123456789abcdef";
    char named = c == '"' ? '"' : c == '\\' ? '\\' : c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't'
               : c == '\b' ? 'b' : c == '\f' ? 'f' : 0;
    if (named != 0) {
      *at++ = '\\';
      *at++ = named;
    } else if (c < 0x20 || c == 0x7F) {
      std::memcpy(at, "\\u00", 4);
      at[4] = kHex[c >> 4];
      at[5] = kHex[c & 15];
      at += 6;
    } else {
      *at++ = static_cast<char>(c);
    }
    return at;
  }
};

// Writes `text` through `escape`: each stored byte converted by the table of its code page, or, for
// `isUtf8` text, its bytes as they are.
template <typename Escape>
void WriteEscaped(DataOut& out, std::string_view text, const ExportText& conversion, bool isUtf8, const Escape& escape) {
  while (!text.empty()) {
    std::size_t piece = std::min(text.size(), kPiece);
    char* start = out.Room(piece * kGrowth);
    char* at = start;
    for (std::size_t i = 0; i < piece; ++i) {
      auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        at = escape(at, c);
      } else if (isUtf8) {
        *at++ = static_cast<char>(c);
      } else {
        std::string_view utf8 = conversion.Utf8Of(c);
        std::memcpy(at, utf8.data(), 4);
        at += utf8.size();
      }
    }
    out.Advance(static_cast<std::size_t>(at - start));
    text.remove_prefix(piece);
  }
}

class Exporter {
 public:
  Exporter(LineWriter& writer, const DbfTable& table, MemoSource& memos, const ExportText& text,
           const ExportOptions& options, std::string_view tableName)
      : writer_(writer), out_(writer), memos_(memos), text_(text), options_(options), tableName_(tableName),
        csv_{text.terminalSafe()}, fields_(ExportFields(table)) {
    for (unsigned char c : {static_cast<unsigned char>(options.separator), static_cast<unsigned char>('"'),
                            static_cast<unsigned char>('\r'), static_cast<unsigned char>('\n')})
      quoted_[c] = true;
    for (const ExportField& field : fields_)
      if (field.kind == ValueKind::NullFlags) nullFlags_ = &field;
  }

  void Header() {
    if (options_.format == ExportFormat::Json) return;
    bool first = true;
    if (options_.withDeleted) {
      out_.Append("_deleted");
      first = false;
    }
    for (const ExportField& field : fields_) {
      if (field.kind == ValueKind::NullFlags) continue;
      if (!first) out_.Append(std::string_view(&options_.separator, 1));
      first = false;
      CsvText(field.name);
    }
    out_.Append("\r\n");
  }

  // One record, whose bytes `field` gives field by field.
  template <typename Bytes>
  void Record(bool deleted, Bytes& bytes) {
    if (deleted && !options_.withDeleted) return;
    std::string_view flags = nullFlags_ != nullptr ? bytes(*nullFlags_) : std::string_view();
    std::string nullBytes(flags);  // the next field's bytes may take the place of the view
    bool json = options_.format == ExportFormat::Json;
    bool first = true;
    if (json) out_.Append("{");
    if (options_.withDeleted) {
      if (json) {
        out_.Append(deleted ? "\"_deleted\":true" : "\"_deleted\":false");
      } else if (deleted) {
        out_.Append("*");
      }
      first = false;
    }
    for (const ExportField& field : fields_) {
      if (field.kind == ValueKind::NullFlags) continue;
      if (!first) out_.Append(json ? std::string_view(",") : std::string_view(&options_.separator, 1));
      first = false;
      if (json) {
        out_.Append("\"");
        WriteEscaped(out_, field.name, text_, false, JsonEscape{});
        out_.Append("\":");
      }
      if (IsBitSet(nullBytes, field.nullBit)) {
        if (json) out_.Append("null");
        continue;
      }
      std::string_view stored = bytes(field);
      if (field.kind == ValueKind::VarText && IsBitSet(nullBytes, field.lengthBit) && !stored.empty())
        stored = stored.substr(0, std::min<std::size_t>(static_cast<std::uint8_t>(stored.back()), stored.size() - 1));
      Value(field, stored);
    }
    out_.Append(json ? "}\n" : "\r\n");
  }

  void End() {
    out_.End();
    if (!problem_.empty()) WriteProblem(writer_, "vorn: " + std::string(tableName_) + ": " + problem_ + "\n");
  }

 private:
  static bool IsBitSet(std::string_view flags, int bit) {
    if (bit < 0 || static_cast<std::size_t>(bit / 8) >= flags.size()) return false;
    return (static_cast<std::uint8_t>(flags[static_cast<std::size_t>(bit / 8)]) >> (bit % 8) & 1) != 0;
  }

  void Null() {
    if (options_.format == ExportFormat::Json) out_.Append("null");
  }

  // ASCII written by the exporter itself: digits, dates, true and false.
  void Plain(std::string_view text) { out_.Append(text); }

  void Text(std::string_view stored) {
    if (options_.format == ExportFormat::Json) {
      JsonText(stored);
    } else {
      CsvText(stored);
    }
  }

  void JsonText(std::string_view stored) {
    out_.Append("\"");
    if (text_.byteWise()) {
      WriteEscaped(out_, stored, text_, false, JsonEscape{});
    } else {
      WriteEscaped(out_, text_.Convert(stored), text_, true, JsonEscape{});
    }
    out_.Append("\"");
  }

  bool NeedsQuotes(std::string_view text) const {
    if (text.empty()) return false;
    if (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t') return true;
    return std::any_of(text.begin(), text.end(), [&](char c) { return quoted_[static_cast<unsigned char>(c)]; });
  }

  // A stored text (a field name too) in the table's code page.
  void CsvText(std::string_view stored) {
    std::string utf8;
    bool isUtf8 = !text_.byteWise();
    if (isUtf8) {
      utf8 = text_.Convert(stored);
      stored = utf8;
    }
    bool quotes = NeedsQuotes(stored);
    if (quotes) out_.Append("\"");
    WriteEscaped(out_, stored, text_, isUtf8, csv_);
    if (quotes) out_.Append("\"");
  }

  void Value(const ExportField& field, std::string_view stored) {
    bool json = options_.format == ExportFormat::Json;
    switch (field.kind) {
      case ValueKind::Text:
      case ValueKind::VarText: Text(TrimmedRight(stored)); return;
      case ValueKind::Number: {
        std::string_view digits = TrimmedBoth(stored);
        if (!json) {
          CsvText(digits);
          return;
        }
        std::string number = JsonNumber(digits);
        Plain(number.empty() ? std::string_view("null") : std::string_view(number));
        return;
      }
      case ValueKind::Date: {
        std::string_view date = TrimmedRight(stored);
        if (std::all_of(date.begin(), date.end(), [](char c) { return c == '0' || c == ' '; })) {
          Null();
          return;
        }
        if (IsCalendarDate(date)) {
          std::string iso = std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" +
                            std::string(date.substr(6, 2));
          if (json) {
            Plain("\"" + iso + "\"");
          } else {
            Plain(iso);
          }
          return;
        }
        Text(date);
        return;
      }
      case ValueKind::Logical: {
        char c = stored.empty() ? ' ' : stored[0];
        bool truth = c == 'T' || c == 't' || c == 'Y' || c == 'y';
        bool falsity = c == 'F' || c == 'f' || c == 'N' || c == 'n';
        if (!truth && !falsity) {
          Null();
        } else if (json) {
          Plain(truth ? "true" : "false");
        } else {
          Plain(truth ? "T" : "F");
        }
        return;
      }
      case ValueKind::Binary: Binary(field, stored); return;
      case ValueKind::Memo: Memo(stored); return;
      case ValueKind::NullFlags: return;
    }
  }

  void Binary(const ExportField& field, std::string_view stored) {
    char text[32];
    std::size_t length =
        stored.size() == field.width
            ? BinaryText(field.binary, {reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()}, text)
            : 0;
    std::string_view value(text, length);
    bool json = options_.format == ExportFormat::Json;
    if (field.binary == BinaryType::DateTime) {
      if (value.size() != 14 || value[0] == '*') {
        Null();
        return;
      }
      std::string iso = std::string(value.substr(0, 4)) + "-" + std::string(value.substr(4, 2)) + "-" +
                        std::string(value.substr(6, 2)) + "T" + std::string(value.substr(8, 2)) + ":" +
                        std::string(value.substr(10, 2)) + ":" + std::string(value.substr(12, 2));
      Plain(json ? "\"" + iso + "\"" : iso);
      return;
    }
    // JSON has no NaN or infinity.
    bool number = !value.empty() && value.find_first_of("ni") == std::string_view::npos;
    if (json && !number) {
      Plain("null");
      return;
    }
    Plain(value);
  }

  void Memo(std::string_view stored) {
    std::optional<std::uint64_t> block = MemoBlockOf(stored);
    if (!block || *block == 0) {
      Null();
      return;
    }
    if (memos_.file == nullptr) {
      Tell(memos_.missing);
      Null();
      return;
    }
    MemoLookup lookup = FindMemo(*memos_.file, *block);
    if (!lookup.place) {
      Tell("its memo file: " + lookup.problem);
      Null();
      return;
    }
    FileReader& reader = memos_.file->reader;
    MemoPlace place = *lookup.place;
    bool json = options_.format == ExportFormat::Json;
    bool quotes = json;
    if (!json) quotes = MemoNeedsQuotes(reader, place);
    if (quotes) out_.Append("\"");
    // A UTF-8 sequence cut by the end of a piece is held back for the next.
    std::string carry;
    SeekTo(reader, place.offset);
    std::uint64_t left = place.length;
    while (left > 0) {
      std::span<const std::uint8_t> piece = PeekBytes(reader, static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece)));
      if (piece.empty()) break;  // the memo file has shrunk
      SkipBytes(reader, piece.size());
      left -= piece.size();
      std::string_view bytes(reinterpret_cast<const char*>(piece.data()), piece.size());
      if (text_.byteWise()) {
        MemoPiece(bytes, false);
        continue;
      }
      carry.append(bytes);
      std::size_t complete = left == 0 ? carry.size() : CompleteUtf8Prefix(carry);
      MemoPiece(text_.Convert(std::string_view(carry).substr(0, complete)), true);
      carry.erase(0, complete);
    }
    if (!carry.empty()) MemoPiece(text_.Convert(carry), true);
    if (quotes) out_.Append("\"");
  }

  void MemoPiece(std::string_view text, bool isUtf8) {
    if (options_.format == ExportFormat::Json) {
      WriteEscaped(out_, text, text_, isUtf8, JsonEscape{});
    } else {
      WriteEscaped(out_, text, text_, isUtf8, csv_);
    }
  }

  // The length of `text` without a UTF-8 sequence that its end cuts short.
  static std::size_t CompleteUtf8Prefix(std::string_view text) {
    std::size_t end = text.size();
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
      auto c = static_cast<unsigned char>(text[text.size() - back]);
      if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (length > back) end = text.size() - back;
      break;
    }
    return end;
  }

  bool MemoNeedsQuotes(FileReader& reader, const MemoPlace& place) {
    if (place.length == 0) return false;
    SeekTo(reader, place.offset);
    std::uint64_t left = place.length;
    bool first = true;
    char last = 0;
    while (left > 0) {
      std::span<const std::uint8_t> piece = PeekBytes(reader, static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece)));
      if (piece.empty()) break;
      std::string_view bytes(reinterpret_cast<const char*>(piece.data()), piece.size());
      if (first && (bytes.front() == ' ' || bytes.front() == '\t')) return true;
      first = false;
      if (std::any_of(bytes.begin(), bytes.end(), [&](char c) { return quoted_[static_cast<unsigned char>(c)]; }))
        return true;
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
  std::string_view tableName_;
  CsvEscape csv_;
  std::vector<ExportField> fields_;
  const ExportField* nullFlags_ = nullptr;
  std::array<bool, 256> quoted_{};
  std::string problem_;  // the first memo that could not be read, told once the table is written
};

}  // namespace

void ExportRecords(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view currentPath,
                   MemoSource& memos, const ExportText& text, const ExportOptions& options) {
  FileReader records;
  if (!OpenReader(records, files, currentPath)) {
    WriteProblem(writer, "vorn: " + std::string(currentPath) + ": cannot be opened\n");
    return;
  }
  Exporter exporter(writer, table, memos, text, options, currentPath);
  exporter.Header();
  std::uint64_t recordSize = 1;
  for (const FieldDescriptor& field : table.fields) recordSize += DataWidth(field);
  SeekTo(records, table.header.headerLength);
  // Only records that begin inside the file are written.
  std::uint64_t inFile = (BytesLeft(records) + recordSize - 1) / recordSize;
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
        SeekTo(records, start + field.offset);
        std::span<const std::uint8_t> piece = PeekBytes(records, field.width);
        if (piece.size() == field.width) return std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size());
        scratch.assign(field.width, 0);
        ReadBytes(records, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(scratch.data()), scratch.size()));
        return std::string_view(scratch.data(), scratch.size());
      };
      exporter.Record(deleted, bytes);
    }
    SeekTo(records, start + recordSize);
  }
  exporter.End();
  CloseReader(records);
}

}  // namespace vorn
