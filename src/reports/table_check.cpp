// The table check: one pass over the records gathers each field's findings, then one of two writers says
// them, the report for people (through the line writer) or JSON Lines for programs (as data).
#include "reports/table_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bytes/distinct_sketch.h"
#include "formats/binary_values.h"
#include "formats/field_values.h"
#include "formats/memo_file.h"
#include "formats/null_flags.h"
#include "formats/record_fields.h"
#include "formats/value_checks.h"
#include "reports/data_out.h"
#include "reports/export_formats.h"
#include "reports/plain_numbers.h"
#include "reports/record_walk.h"
#include "reports/table_notes.h"
#include "text/double_byte.h"
#include "text/utf8.h"

namespace vorn {
namespace {

constexpr std::size_t kFirstShown = 3;     // invalid values shown a field
constexpr std::size_t kShownBytes = 40;    // of each one's stored bytes
constexpr std::size_t kMemoPiece = 16384;  // a memo is read in pieces of this size

// Which facts a field's values give.
enum class Facts { Text, Bytes, Number, Date, DateTime, WholeNumber, Double, Logical };

// The first record of something the table holds, and how many.
struct Tally {
  std::uint64_t count = 0;
  std::uint64_t first = 0;
  void Add(std::uint64_t record, std::uint64_t times = 1) {
    if (count == 0) first = record;
    count += times;
  }
};

// Eight bytes as a word whose order is theirs: digits so read compare as their text.
inline std::uint64_t BigEndianWord(const char* bytes) {
#if defined(__GNUC__)
  std::uint64_t word;
  std::memcpy(&word, bytes, 8);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
#else
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word = word << 8 | static_cast<unsigned char>(bytes[i]);
#endif
  return word;
}

// Whether a text holds a NUL or a byte above ASCII, eight bytes at a time: the texts that need a closer look.
// The text lies in the read buffer, so the eight bytes from its last word on may be read.
VORN_SCAN_INLINE bool HasNulOrHighByte(std::string_view text) {
  std::uint64_t seen = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    seen |= (word & kHighBits) | HasZeroByte(word);
  }
  if (std::size_t rest = text.size() - i; rest > 0) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // The bytes past the text count as neither: blanks in the word's order, whichever end is first.
    std::uint64_t kept = ~std::uint64_t{0};
    if constexpr (std::endian::native == std::endian::little) {
      kept >>= 8 * (8 - rest);
    } else {
      kept <<= 8 * (8 - rest);
    }
    word = (word & kept) | (kOnes * ' ' & ~kept);
    seen |= (word & kHighBits) | HasZeroByte(word);
  }
  return seen != 0;
}

// A text field's ends (in the read buffer, 16 past it readable): the usual field of at most 64 bytes in
// one pass of a few loads.
VORN_SCAN_INLINE TextEnds EndsOfText(std::string_view stored) {
#if defined(__SSE2__)
  if (stored.size() <= 64) return TextEndsSse2(stored.data(), stored.size());
#endif
  std::string_view text = WithoutTrailingBlanks(stored);
  return {text.size(), HasNulOrHighByte(text)};
}

struct FieldFindings {
  std::string name;
  char type = 0;
  std::uint32_t width = 0;
  std::uint8_t decimals = 0;
  StoredField stored;
  Facts facts = Facts::Text;
  std::uint64_t filled = 0, blank = 0, null = 0, invalid = 0;
  std::array<std::uint64_t, kInvalidKinds> kinds{};
  std::size_t firsts = 0;
  std::array<std::uint64_t, kFirstShown> firstRecords{};
  std::array<std::string, kFirstShown> firstBytes;
  std::size_t longestChars = 0, longestBytes = 0;
  std::size_t digits = 0, decimalsUsed = 0;
  bool hasRange = false;
  std::string minimum, maximum;  // plain numbers, YYYYMMDD, YYYYMMDDhhmmss, a double's shortest digits
  double lowest = 0, highest = 0;  // the doubles, to compare
  // Numbers of at most 18 digits and dates as keys that compare as their values, beside the texts shown.
  NumberKey lowNumber, highNumber;
  bool lowKeyed = false, highKeyed = false;
  std::uint64_t lowDate = 0, highDate = 0;
  std::array<std::uint64_t, 4> letters{};  // the logical letters seen, a bit each
  std::uint64_t trueCount = 0, falseCount = 0, unknownCount = 0;
  DistinctSketch distinct;
};

struct TableFindings {
  std::uint64_t walked = 0, live = 0, deleted = 0;
  Tally otherFlags, endMarks, memoProblems;
  std::vector<std::string> notes;
  RecordsHeld held;
};

// The facts of a field, by its kind and type.
Facts FactsOf(const StoredField& field, char type, std::uint8_t flags) {
  constexpr std::uint8_t kBinaryFlag = 0x04;
  switch (field.kind) {
    case ValueKind::Number: return Facts::Number;
    case ValueKind::Date: return Facts::Date;
    case ValueKind::Logical: return Facts::Logical;
    case ValueKind::VarText: return type == 'Q' ? Facts::Bytes : Facts::Text;
    case ValueKind::Memo:
      return type == 'G' || type == 'P' || type == 'W' || type == 'B' || (type == 'M' && (flags & kBinaryFlag) != 0)
                 ? Facts::Bytes
                 : Facts::Text;
    case ValueKind::Binary:
      if (IsDateTime(field.binary)) return Facts::DateTime;
      return field.binary == BinaryType::Double ? Facts::Double : Facts::WholeNumber;
    default: return Facts::Text;
  }
}

// Characters of a text in its code page, and whether a byte of it is one the code page does not define.
class TextMeasure {
 public:
  TextMeasure(const ExportText& text, const CodePage& codePage)
      : text_(text), utf8_(codePage.name == "UTF-8"), doubleByte_(IsDoubleByteCodePage(codePage)) {
    for (int b = 0x80; b < 256; ++b) undefined_[b] = text.byteWise() && text.Utf8Of(static_cast<std::uint8_t>(b)) == kReplacement;
  }

  std::size_t Characters(std::string_view stored, bool& undefined) const {
    if (std::none_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
      return stored.size();
    if (!utf8_ && !doubleByte_) {
      for (char c : stored) undefined = undefined || undefined_[static_cast<unsigned char>(c)];
      return stored.size();
    }
    std::string converted;
    std::string_view utf8 = stored;
    if (doubleByte_) {
      converted = text_.Convert(stored);
      utf8 = converted;
      undefined = undefined || converted.find(kReplacement) != std::string::npos;
    }
    std::size_t characters = 0;
    while (!utf8.empty()) {
      std::uint32_t codePoint = 0;
      std::size_t length = DecodeUtf8(utf8, codePoint);
      if (length == 0) {
        undefined = true;
        length = 1;
      }
      ++characters;
      utf8.remove_prefix(length);
    }
    return characters;
  }
  std::size_t WholeCharacters(std::string_view stored) const { return text_.WholeCharacters(stored); }

 private:
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  const ExportText& text_;
  bool utf8_, doubleByte_;
  std::array<bool, 256> undefined_{};
};

// The findings of each chosen field (by its index in the table, in the order they are reported), empty.
std::vector<FieldFindings> FieldFindingsOf(const DbfTable& table, const std::vector<std::size_t>& chosen) {
  RecordFields record = RecordFieldsOf(table);
  std::vector<FieldFindings> fields;
  fields.reserve(chosen.size());
  for (std::size_t i : chosen) {
    const StoredField& stored = record.fields[i];
    if (stored.kind == ValueKind::NullFlags) continue;
    FieldFindings& field = fields.emplace_back();
    field.name = table.fields[i].name;
    field.type = table.fields[i].type;
    field.width = stored.width;
    field.decimals = table.fields[i].decimals;
    field.stored = stored;
    field.facts = FactsOf(stored, field.type, table.fields[i].flags);
  }
  return fields;
}

// One reading of records: each value of `fields` gathered into its findings, and, where it `countsRecords`,
// the records' own (deleted, flags). Several may read at once, each its own records or its own fields.
class Checker {
 public:
  Checker(const DbfTable& table, MemoSource& memos, const CodePage& codePage, const ExportText& text,
          const CheckOptions& options, std::span<FieldFindings> fields, bool countsRecords = true)
      : memos_(memos), measure_(text, codePage), options_(options), fields_(fields), countsRecords_(countsRecords) {
    RecordFields record = RecordFieldsOf(table);
    for (const StoredField& stored : record.fields) {
      if (stored.kind == ValueKind::NullFlags) {
        nullFlags_ = stored;
        hasNullFlags_ = true;
      }
    }
  }

  template <typename Bytes>
  void Record(std::uint8_t flag, std::uint64_t number, std::span<const std::uint8_t> record, Bytes& bytes) {
    bool deleted = flag == '*';
    if (countsRecords_) {
      ++found_.walked;
      if (deleted) {
        ++found_.deleted;
      } else {
        ++found_.live;
        if (flag != ' ') found_.otherFlags.Add(number);
      }
    }
    if (record.empty() || std::memchr(record.data(), 0x1A, record.size()) != nullptr) CountEndMarks(flag, number, bytes);
    if (deleted && !options_.withDeleted) return;
    std::size_t nullCount = 0;
    if (hasNullFlags_) {
      // A copy, as the field views that follow may reuse the bytes' buffer.
      std::string_view flags = bytes(nullFlags_);
      nullCount = std::min(flags.size(), nulls_.size());
      if (nullCount > 0) std::memcpy(nulls_.data(), flags.data(), nullCount);
    }
    std::span<const std::uint8_t> nullBits(nulls_.data(), nullCount);
    for (FieldFindings& field : fields_) {
      if (IsNullBitSet(nullBits, field.stored.nullBit)) {
        ++field.null;
        continue;
      }
      std::string_view stored = bytes(field.stored);
      if (field.stored.kind == ValueKind::VarText) stored = VarTextValue(stored, IsNullBitSet(nullBits, field.stored.lengthBit));
      Value(field, stored, number);
    }
  }

  TableFindings& Found() { return found_; }

 private:
  // 0x1A, the end-of-file mark, in the deletion flag or among the text of a field (binary fields hold any byte).
  template <typename Bytes>
  void CountEndMarks(std::uint8_t flag, std::uint64_t number, Bytes& bytes) {
    std::uint64_t marks = flag == 0x1A && countsRecords_ ? 1 : 0;
    auto textual = [](const StoredField& field) {
      return field.kind == ValueKind::Text || field.kind == ValueKind::Number || field.kind == ValueKind::Date ||
             field.kind == ValueKind::Logical || (field.kind == ValueKind::Memo && field.width == 10);
    };
    for (const FieldFindings& field : fields_) {
      if (!textual(field.stored)) continue;
      std::string_view stored = bytes(field.stored);
      marks += static_cast<std::uint64_t>(std::count(stored.begin(), stored.end(), '\x1A'));
    }
    if (marks > 0) found_.endMarks.Add(number, marks);
  }

  void Invalid(FieldFindings& field, vorn::Invalid why, std::uint64_t number, std::string_view stored) {
    ++field.invalid;
    ++field.kinds[static_cast<std::size_t>(why)];
    if (field.firsts < kFirstShown) {
      field.firstRecords[field.firsts] = number;
      field.firstBytes[field.firsts] = std::string(stored.substr(0, kShownBytes + 1));
      ++field.firsts;
    }
  }

  static void Longest(FieldFindings& field, std::size_t characters, std::size_t bytes) {
    field.longestChars = std::max(field.longestChars, characters);
    field.longestBytes = std::max(field.longestBytes, bytes);
  }

  // A value in the range of its field, compared by `less`.
  template <typename Less>
  static void Range(FieldFindings& field, std::string_view value, Less less) {
    if (!field.hasRange) {
      field.minimum = field.maximum = std::string(value);
      field.hasRange = true;
      return;
    }
    if (less(value, field.minimum)) field.minimum = std::string(value);
    if (less(field.maximum, value)) field.maximum = std::string(value);
  }

  VORN_SCAN_INLINE void Value(FieldFindings& field, std::string_view stored, std::uint64_t number) {
    switch (field.stored.kind) {
      case ValueKind::Text:
      case ValueKind::VarText: return Text(field, stored, number);
      case ValueKind::Number: return Number(field, stored, number);
      case ValueKind::Date: return Date(field, stored, number);
      case ValueKind::Logical: return Logical(field, stored, number);
      case ValueKind::Binary: return Binary(field, stored, number);
      case ValueKind::Memo: return Memo(field, stored, number);
      case ValueKind::NullFlags: return;
    }
  }

  VORN_SCAN_INLINE void Date(FieldFindings& field, std::string_view stored, std::uint64_t number) {
    if (stored.size() != 8 || !IsCalendarDate(stored)) {
      DateCheck check = CheckDate(stored);
      if (check.validity == Validity::Blank) {
        ++field.blank;
      } else {
        Invalid(field, check.why, number, stored);
      }
      return;
    }
    ++field.filled;
    std::uint64_t key = BigEndianWord(stored.data());
    DateRange(field, key, stored);
    field.distinct.AddHash(DistinctSketch::HashOfWord(key));
  }
  // A date within the range so far, the usual one, changes nothing.
  VORN_SCAN_INLINE static void DateRange(FieldFindings& field, std::uint64_t key, std::string_view stored) {
    if (field.hasRange && key >= field.lowDate && key <= field.highDate) return;
    WidenDateRange(field, key, stored);
  }
  static void WidenDateRange(FieldFindings& field, std::uint64_t key, std::string_view stored) {
    if (!field.hasRange || key < field.lowDate) field.lowDate = key, field.minimum = std::string(stored);
    if (!field.hasRange || key > field.highDate) field.highDate = key, field.maximum = std::string(stored);
    field.hasRange = true;
  }

  VORN_SCAN_INLINE void Logical(FieldFindings& field, std::string_view stored, std::uint64_t number) {
    // A known letter is valid as it stands; only the others need the full check.
    Truth truth = TruthOf(stored);
    if (truth == kUnknown) {
      Validity validity = CheckLogical(stored);
      if (validity == Validity::Blank) {
        ++field.blank;
        return;
      }
      if (validity == Validity::Invalid) return Invalid(field, Invalid::BadLetter, number, stored);
    }
    ++field.filled;
    ++(truth == kTrue ? field.trueCount : truth == kFalse ? field.falseCount : field.unknownCount);
    auto letter = static_cast<unsigned char>(stored[0]);
    field.letters[letter / 64] |= std::uint64_t{1} << (letter % 64);
  }

  VORN_SCAN_INLINE void Text(FieldFindings& field, std::string_view stored, std::uint64_t number) {
    if (field.facts == Facts::Bytes) {
      if (stored.empty()) {
        ++field.blank;
        return;
      }
      ++field.filled;
      Longest(field, 0, stored.size());
      field.distinct.Add(stored);
      return;
    }
    TextEnds ends = EndsOfText(stored);
    std::string_view text(stored.data(), ends.kept);
    if (text.empty()) {
      ++field.blank;
      return;
    }
    std::size_t characters = text.size();
    if (ends.nulOrHigh) {
      if (text.find('\0') != std::string_view::npos) return Invalid(field, Invalid::Nul, number, stored);
      bool undefined = false;
      characters = measure_.Characters(text, undefined);
      if (undefined) return Invalid(field, Invalid::UndefinedBytes, number, stored);
    }
    ++field.filled;
    Longest(field, characters, text.size());
    field.distinct.Add(text);
  }

  VORN_SCAN_INLINE void Number(FieldFindings& field, std::string_view stored, std::uint64_t number) {
#if defined(__SSE2__)
    // The usual number, of at most 16 bytes, in one register.
    if (stored.size() <= 16) {
      ShortNumber shortNumber = ReadShortNumber(stored);
      if (shortNumber.plain) return PlainNumber(field, shortNumber.text, shortNumber.digits);
      if (shortNumber.text.empty()) {
        ++field.blank;
        return;
      }
    }
#endif
    std::string_view text = WithoutBlanks(stored);
    if (text.empty()) {
      ++field.blank;
      return;
    }
    PlainDigits digits = ReadPlainDigits(text);
    if (!digits.keyed) return OtherNumber(field, stored, number);
    PlainNumber(field, text, digits);
  }

  VORN_SCAN_INLINE static void PlainNumber(FieldFindings& field, std::string_view text, const PlainDigits& digits) {
    ++field.filled;
    field.digits = std::max(field.digits, digits.whole);
    field.decimalsUsed = std::max(field.decimalsUsed, digits.decimals);
    NumberRange(field, text, &digits.key);
    field.distinct.Add(text);
  }

  // A number not in its plain form, or of more than 18 digits: checked, then measured by its plain digits.
  void OtherNumber(FieldFindings& field, std::string_view stored, std::uint64_t number) {
    NumberCheck check = CheckNumber(stored);
    if (check.validity == Validity::Invalid) return Invalid(field, check.why, number, stored);
    ++field.filled;
    NumberDigits digits = DigitsOf(check.plain);
    field.digits = std::max(field.digits, digits.whole);
    field.decimalsUsed = std::max(field.decimalsUsed, digits.decimals);
    PlainDigits keyed = ReadPlainDigits(check.plain);
    NumberRange(field, check.plain, keyed.keyed ? &keyed.key : nullptr);
    field.distinct.Add(check.plain);
  }

  // A number in the range of its field: by keys where both ends have one, else by the digits.
  VORN_SCAN_INLINE static void NumberRange(FieldFindings& field, std::string_view plain, const NumberKey* key) {
    if (key != nullptr && field.lowKeyed && field.highKeyed) {
      if (*key < field.lowNumber) {
        field.lowNumber = *key;
        field.minimum = std::string(plain);
      } else if (field.highNumber < *key) {
        field.highNumber = *key;
        field.maximum = std::string(plain);
      }
      return;
    }
    OtherRange(field, plain, key);
  }
  static void OtherRange(FieldFindings& field, std::string_view plain, const NumberKey* key) {
    auto less = [&](const NumberKey* a, std::string_view aText, bool bKeyed, NumberKey b, const std::string& bText) {
      return a != nullptr && bKeyed ? *a < b : CompareNumbers(aText, bText) < 0;
    };
    if (!field.hasRange) {
      field.minimum = field.maximum = std::string(plain);
      field.lowKeyed = field.highKeyed = key != nullptr;
      if (key != nullptr) field.lowNumber = field.highNumber = *key;
      field.hasRange = true;
      return;
    }
    if (less(key, plain, field.lowKeyed, field.lowNumber, field.minimum)) {
      field.minimum = std::string(plain);
      field.lowKeyed = key != nullptr;
      if (key != nullptr) field.lowNumber = *key;
    }
    if (field.highKeyed && key != nullptr ? field.highNumber < *key : CompareNumbers(field.maximum, plain) < 0) {
      field.maximum = std::string(plain);
      field.highKeyed = key != nullptr;
      if (key != nullptr) field.highNumber = *key;
    }
  }

  void Binary(FieldFindings& field, std::string_view stored, std::uint64_t number) {
    char text[32];
    std::string_view value = BinaryFieldText(field.stored.binary, stored, field.width, text);
    if (value.empty()) {
      ++field.blank;
      return;
    }
    if (field.facts == Facts::DateTime && value[0] == '*') return Invalid(field, Invalid::OutsideCalendar, number, stored);
    ++field.filled;
    field.distinct.Add(value);
    if (field.facts == Facts::DateTime) {
      Range(field, value, std::less<std::string_view>());
    } else if (field.facts == Facts::Double) {
      double x = std::strtod(std::string(value).c_str(), nullptr);
      if (!std::isfinite(x)) return;  // NaN and the infinities have no place in a range
      DoubleRange(field, x, value);
    } else {
      Range(field, value, [](std::string_view a, std::string_view b) { return CompareNumbers(a, b) < 0; });
    }
  }

  static void DoubleRange(FieldFindings& field, double x, std::string_view value) {
    if (!field.hasRange || x < field.lowest) field.lowest = x, field.minimum = std::string(value);
    if (!field.hasRange || x > field.highest) field.highest = x, field.maximum = std::string(value);
    field.hasRange = true;
  }

 public:
  // Folds in the table's findings of `other`, which read other records or other fields: counts added, the
  // first record of each tally the earlier of the two.
  void MergeTotals(const Checker& other) {
    auto tally = [](Tally& into, const Tally& from) {
      if (from.count == 0) return;
      if (into.count == 0 || from.first < into.first) into.first = from.first;
      into.count += from.count;
    };
    const TableFindings& found = other.found_;
    found_.walked += found.walked;
    found_.live += found.live;
    found_.deleted += found.deleted;
    tally(found_.otherFlags, found.otherFlags);
    tally(found_.endMarks, found.endMarks);
    tally(found_.memoProblems, found.memoProblems);
  }
  // Folds in the findings of each field of `later`, which read the records that follow this one's: the result
  // is what one reading of both parts would have found (counts added, the first records kept in order, the
  // ranges' ends fed in as values, the sketches merged).
  static void MergeFields(std::span<FieldFindings> into, std::span<const FieldFindings> later) {
    for (std::size_t i = 0; i < into.size(); ++i) MergeField(into[i], later[i]);
  }

 private:
  static void MergeField(FieldFindings& into, const FieldFindings& from) {
    into.filled += from.filled;
    into.blank += from.blank;
    into.null += from.null;
    into.invalid += from.invalid;
    for (std::size_t k = 0; k < into.kinds.size(); ++k) into.kinds[k] += from.kinds[k];
    for (std::size_t i = 0; i < from.firsts && into.firsts < kFirstShown; ++i, ++into.firsts) {
      into.firstRecords[into.firsts] = from.firstRecords[i];
      into.firstBytes[into.firsts] = from.firstBytes[i];
    }
    Longest(into, from.longestChars, from.longestBytes);
    into.digits = std::max(into.digits, from.digits);
    into.decimalsUsed = std::max(into.decimalsUsed, from.decimalsUsed);
    into.trueCount += from.trueCount;
    into.falseCount += from.falseCount;
    into.unknownCount += from.unknownCount;
    for (std::size_t i = 0; i < into.letters.size(); ++i) into.letters[i] |= from.letters[i];
    into.distinct.Merge(from.distinct);
    if (!from.hasRange) return;
    switch (into.facts) {
      case Facts::Number:
        NumberRange(into, from.minimum, from.lowKeyed ? &from.lowNumber : nullptr);
        NumberRange(into, from.maximum, from.highKeyed ? &from.highNumber : nullptr);
        break;
      case Facts::Date:
        DateRange(into, from.lowDate, from.minimum);
        DateRange(into, from.highDate, from.maximum);
        break;
      case Facts::Double:
        DoubleRange(into, from.lowest, from.minimum);
        DoubleRange(into, from.highest, from.maximum);
        break;
      case Facts::DateTime:
        Range(into, from.minimum, std::less<std::string_view>());
        Range(into, from.maximum, std::less<std::string_view>());
        break;
      default:
        Range(into, from.minimum, [](std::string_view a, std::string_view b) { return CompareNumbers(a, b) < 0; });
        Range(into, from.maximum, [](std::string_view a, std::string_view b) { return CompareNumbers(a, b) < 0; });
        break;
    }
  }

  void Memo(FieldFindings& field, std::string_view stored, std::uint64_t number) {
    std::optional<std::uint64_t> block = MemoBlockOf(stored);
    if (!block || *block == 0) {
      if (block || WithoutBlanks(stored).empty()) {
        ++field.blank;
      } else {
        ++field.filled;
        found_.memoProblems.Add(number);  // a reference that is no block number
      }
      return;
    }
    ++field.filled;
    if (memos_.file == nullptr) return;  // noted once for the table
    MemoLookup lookup = FindMemo(*memos_.file, *block);
    if (!lookup.place) {
      found_.memoProblems.Add(number);
      return;
    }
    FileReader& reader = memos_.file->reader;
    MemoPlace place = *lookup.place;
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL;
    std::string carry;
    std::size_t characters = 0;
    bool undefined = false, nul = false, nulPending = false;
    std::string shown;
    ForEachMemoPiece(reader, place, kMemoPiece, [&](std::string_view bytes, bool last) {
      if (shown.size() <= kShownBytes) shown.append(bytes.substr(0, kShownBytes + 1 - shown.size()));
      hash = DistinctSketch::HashOf(bytes) ^ (hash * 0x9E3779B97F4A7C15ULL + 1);
      if (field.facts == Facts::Text) {
        // A NUL with text after it is inside the memo; NULs at its end are padding.
        for (char c : bytes) {
          if (c == '\0') {
            nulPending = true;
          } else if (nulPending && c != ' ') {
            nul = true;
          }
        }
        carry.append(bytes);
        std::size_t whole = last ? carry.size() : measure_.WholeCharacters(carry);
        characters += measure_.Characters(std::string_view(carry).substr(0, whole), undefined);
        carry.erase(0, whole);
      }
      return true;
    });
    if (!carry.empty()) characters += measure_.Characters(carry, undefined);
    if (field.facts == Facts::Text && (nul || undefined)) {
      --field.filled;
      return Invalid(field, nul ? Invalid::Nul : Invalid::UndefinedBytes, number, shown);
    }
    field.distinct.AddHash(hash ^ place.length);
    Longest(field, field.facts == Facts::Text ? characters : 0, static_cast<std::size_t>(place.length));
  }

  MemoSource& memos_;
  TextMeasure measure_;
  const CheckOptions& options_;
  std::span<FieldFindings> fields_;
  bool countsRecords_;
  StoredField nullFlags_;
  bool hasNullFlags_ = false;
  std::array<std::uint8_t, kLongestNullFlags> nulls_{};
  TableFindings found_;
};

// Stored bytes as a terminal shows them safely: printable ASCII as it is (a backslash doubled), every other
// byte as \xNN, cut after kShownBytes with "...".
std::string ShownBytes(std::string_view stored) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown = "\"";
  for (std::size_t i = 0; i < stored.size() && i < kShownBytes; ++i) {
    auto c = static_cast<unsigned char>(stored[i]);
    if (c == '\\') {
      shown += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 15];
    }
  }
  shown += "\"";
  if (stored.size() > kShownBytes) shown += "...";
  return shown;
}

std::string DateShown(std::string_view digits) {
  std::string shown = std::string(digits.substr(0, 4)) + "-" + std::string(digits.substr(4, 2)) + "-" +
                      std::string(digits.substr(6, 2));
  if (digits.size() == 14)
    shown += " " + std::string(digits.substr(8, 2)) + ":" + std::string(digits.substr(10, 2)) + ":" +
             std::string(digits.substr(12, 2));
  return shown;
}

// A range's end as the reports show it: dates with their dashes, numbers as their digits.
std::string RangeEnd(const FieldFindings& field, const std::string& value) {
  return field.facts == Facts::Date || field.facts == Facts::DateTime ? DateShown(value) : value;
}

// Distinct values: a logical's letters are counted exactly, the rest by the sketch.
std::uint64_t DistinctCount(const FieldFindings& field) {
  if (field.facts != Facts::Logical) return field.distinct.Count();
  std::uint64_t count = 0;
  for (std::uint64_t bits : field.letters) count += static_cast<std::uint64_t>(std::popcount(bits));
  return count;
}

std::string Distinct(const FieldFindings& field) {
  std::string count = std::to_string(DistinctCount(field));
  return field.distinct.Exact() ? count : "~" + count;
}

// The kinds of invalid value a field's type can have, in the order the reports list them.
std::vector<Invalid> KindsOf(const FieldFindings& field) {
  switch (field.facts) {
    case Facts::Number:
      return {Invalid::Overflow, Invalid::Comma, Invalid::Exponent, Invalid::Bare, Invalid::Text, Invalid::Nul};
    case Facts::Date: return {Invalid::NotEightDigits, Invalid::NotADate};
    case Facts::Logical: return {Invalid::BadLetter};
    case Facts::Text: return {Invalid::UndefinedBytes, Invalid::Nul};
    case Facts::DateTime: return {Invalid::OutsideCalendar};
    default: return {};
  }
}

std::string Padded(std::string text, std::size_t width, std::size_t shownWidth) {
  if (shownWidth < width) text.insert(0, width - shownWidth, ' ');
  return text;
}
std::string Right(const std::string& text, std::size_t width) { return Padded(text, width, text.size()); }

// The report for people: the table's figures, a row a field with its facts beneath, then the notes.
void WriteReport(LineWriter& writer, std::string_view foundName, const DbfTable& table, const CodePage& codePage,
                 TableFindings& found, const std::vector<FieldFindings>& fields) {
  auto first = [](const Tally& tally) {
    return tally.count > 0 ? " (first: record " + std::to_string(tally.first) + ")" : std::string();
  };
  ReportWriter(writer, 1, "Table             : " + ShownName(writer, foundName));
  ReportWriter(writer, 1, "Records           : " + std::to_string(table.header.recordCount) + " counted by the header, " +
                              std::to_string(found.held.whole) + " in the file" +
                              (found.held.partOfOne ? " and part of one more" : ""));
  ReportWriter(writer, 1, "Live, deleted     : " + std::to_string(found.live) + " live, " + std::to_string(found.deleted) +
                              " deleted");
  ReportWriter(writer, 1, "Deletion flags    : " + std::to_string(found.otherFlags.count) + " neither blank nor *" +
                              first(found.otherFlags));
  ReportWriter(writer, 1, "End marks (0x1A)  : " + std::to_string(found.endMarks.count) + " inside the records" +
                              first(found.endMarks));
  ReportWriter(writer, 1, "Memos not read    : " + std::to_string(found.memoProblems.count) + first(found.memoProblems));
  ReportWriter(writer, 1, "");
  ReportWriter(writer, 1, "Field      T  Width Dec     Filled      Blank       Null    Invalid   Distinct");
  ReportWriter(writer, 1, "---------- - ------ --- ---------- ---------- ---------- ---------- ----------");
  constexpr std::size_t kNameColumns = 10;
  const std::string indent(kNameColumns + 1, ' ');
  for (const FieldFindings& field : fields) {
    std::string name = ShownText(writer, field.name, codePage);
    std::size_t columns = ShownColumns(writer, name);
    if (columns > kNameColumns) {
      ReportWriter(writer, 1, name);
      name.clear();
      columns = 0;
    }
    std::string type = ShownText(writer, std::string_view(&field.type, 1), codePage);
    std::string row = name + std::string(kNameColumns - columns, ' ') + " " + type + " " +
                      Right(std::to_string(field.width), 6) + " " + Right(std::to_string(field.decimals), 3);
    for (std::uint64_t count : {field.filled, field.blank, field.null, field.invalid})
      row += " " + Right(std::to_string(count), 10);
    ReportWriter(writer, 1, row + " " + Right(Distinct(field), 10));
    switch (field.facts) {
      case Facts::Text:
        if (field.filled > 0)
          ReportWriter(writer, 1, indent + "longest: " + std::to_string(field.longestChars) + " characters, " +
                                      std::to_string(field.longestBytes) + " bytes");
        break;
      case Facts::Bytes:
        if (field.filled > 0) ReportWriter(writer, 1, indent + "longest: " + std::to_string(field.longestBytes) + " bytes");
        break;
      case Facts::Number:
        if (field.filled > 0)
          ReportWriter(writer, 1, indent + "digits: " + std::to_string(field.digits) + " before the point, " +
                                      std::to_string(field.decimalsUsed) + " after");
        break;
      case Facts::Logical:
        if (field.filled > 0)
          ReportWriter(writer, 1, indent + "true " + std::to_string(field.trueCount) + ", false " +
                                      std::to_string(field.falseCount) + ", unknown " + std::to_string(field.unknownCount));
        break;
      default: break;
    }
    if (field.hasRange)
      ReportWriter(writer, 1, indent + "from " + RangeEnd(field, field.minimum) + " to " + RangeEnd(field, field.maximum));
    if (field.invalid > 0) {
      std::string kinds;
      for (Invalid kind : KindsOf(field)) {
        std::uint64_t count = field.kinds[static_cast<std::size_t>(kind)];
        if (count > 0) kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + std::string(InvalidWords(kind));
      }
      ReportWriter(writer, 1, indent + "invalid: " + kinds);
      for (std::size_t i = 0; i < field.firsts; ++i)
        ReportWriter(writer, 1, indent + "record " + std::to_string(field.firstRecords[i]) + ": " +
                                    ShownBytes(field.firstBytes[i]));
    }
  }
  if (!found.notes.empty()) ReportWriter(writer, 1, "");
  for (const std::string& note : found.notes) ReportWriter(writer, 1, note);
  ReportWriter(writer, 1, "");
}

// A JSON string of UTF-8 text: a byte of no valid sequence as U+FFFD, controls, quote and backslash escaped.
std::string JsonString(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  while (!utf8.empty()) {
    std::uint32_t codePoint = 0;
    std::size_t length = DecodeUtf8(utf8, codePoint);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      utf8.remove_prefix(1);
      continue;
    }
    if (codePoint == '"' || codePoint == '\\') {
      out += '\\';
      out += static_cast<char>(codePoint);
    } else if (codePoint < 0x20 || codePoint == 0x7F) {
      out += "\\u00";
      out += kHex[codePoint >> 4];
      out += kHex[codePoint & 15];
    } else {
      out += utf8.substr(0, length);
    }
    utf8.remove_prefix(length);
  }
  return out + "\"";
}

std::string Member(std::string_view name, std::string_view value) {
  return ",\"" + std::string(name) + "\":" + std::string(value);
}

// JSON Lines for programs: an object for the table, then one a field; members that do not apply to a
// field's type are left out.
void WriteJson(DataOut& out, std::string_view currentPath, const DbfTable& table, const ExportText& text,
               TableFindings& found, const std::vector<FieldFindings>& fields) {
  std::string tableName = JsonString(currentPath);
  std::string line = "{\"table\":" + tableName;
  line += Member("records", std::to_string(table.header.recordCount));
  line += Member("recordsInFile", std::to_string(found.held.whole));
  line += Member("live", std::to_string(found.live));
  line += Member("deleted", std::to_string(found.deleted));
  line += Member("otherFlags", std::to_string(found.otherFlags.count));
  line += Member("endMarks", std::to_string(found.endMarks.count));
  line += Member("memoProblems", std::to_string(found.memoProblems.count));
  std::string notes;
  for (const std::string& note : found.notes) {
    std::string_view said = note;
    if (said.starts_with("Note: ")) said.remove_prefix(6);
    notes += (notes.empty() ? "" : ",") + JsonString(said);
  }
  line += Member("notes", "[" + notes + "]") + "}\n";
  out.Append(line);
  for (const FieldFindings& field : fields) {
    line = "{\"table\":" + tableName;
    line += Member("field", JsonString(Utf8Text(field.name, text)));
    line += Member("type", JsonString(Utf8Text(std::string_view(&field.type, 1), text)));
    line += Member("width", std::to_string(field.width));
    line += Member("decimals", std::to_string(field.decimals));
    line += Member("filled", std::to_string(field.filled));
    line += Member("blank", std::to_string(field.blank));
    line += Member("null", std::to_string(field.null));
    line += Member("invalid", std::to_string(field.invalid));
    std::string kinds;
    for (Invalid kind : KindsOf(field))
      kinds += (kinds.empty() ? "\"" : ",\"") + std::string(InvalidName(kind)) + "\":" +
               std::to_string(field.kinds[static_cast<std::size_t>(kind)]);
    line += Member("invalidKinds", "{" + kinds + "}");
    std::string firsts;
    for (std::size_t i = 0; i < field.firsts; ++i) firsts += (i == 0 ? "" : ",") + std::to_string(field.firstRecords[i]);
    line += Member("firstInvalid", "[" + firsts + "]");
    if (field.facts == Facts::Text) line += Member("longestChars", std::to_string(field.longestChars));
    if (field.facts == Facts::Text || field.facts == Facts::Bytes)
      line += Member("longestBytes", std::to_string(field.longestBytes));
    if (field.facts == Facts::Number) {
      line += Member("digits", std::to_string(field.digits));
      line += Member("decimalsUsed", std::to_string(field.decimalsUsed));
    }
    if (field.hasRange) {
      bool dated = field.facts == Facts::Date || field.facts == Facts::DateTime;
      line += Member("minimum", dated ? JsonString(DateShown(field.minimum)) : field.minimum);
      line += Member("maximum", dated ? JsonString(DateShown(field.maximum)) : field.maximum);
    }
    if (field.facts == Facts::Logical) {
      line += Member("true", std::to_string(field.trueCount));
      line += Member("false", std::to_string(field.falseCount));
      line += Member("unknown", std::to_string(field.unknownCount));
    }
    line += Member("distinct", std::to_string(DistinctCount(field))) + "}\n";
    out.Append(line);
  }
}

// How the table is read: in how many parts at once, each on a thread of its own, and whether the parts are
// the table's records cut in runs (each part the findings of every field) or its fields cut in groups (each
// part every record, for its own fields' findings).
struct ReadingPlan {
  std::size_t parts = 1;
  bool byFields = false;
};

// One part, unless the table is large enough to pay for threads (8 MiB), the run may use more than two
// processors (the reading thread and the system's own work keep two), its memos (read from one memo file)
// and texts (a double-byte code page goes through the system's converter) need nothing shared, and the
// parts' findings (a sketch a field each) with the helpers' readers fit in 768 KiB: the rest of the check
// (its output, its reader, the tables of its texts) takes about 730 KiB, so that the whole stays within
// 1.5 MiB of a run that reads nothing, whatever the table's width. Parts by records need the findings of
// every field again in each part, parts by fields only a reader more: whichever gives more parts, at most
// four; by records where both give as many, since each of those parts reads only its share of the table.
ReadingPlan PlanReading(unsigned processors, const DbfTable& table, std::uint64_t records, std::size_t checkedFields,
                        const CodePage& codePage) {
  constexpr std::uint64_t kLargeEnough = 8 << 20;
  constexpr std::size_t kMostHelpers = 3;
  constexpr std::size_t kFindingsMemory = 768 << 10;
  if (processors < 3 || records * RecordBytes(table) < kLargeEnough || HasMemoFields(table) ||
      IsDoubleByteCodePage(codePage))
    return {};
  std::size_t findings = checkedFields * sizeof(FieldFindings);
  if (findings >= kFindingsMemory) return {};
  std::size_t most = std::min(kMostHelpers, static_cast<std::size_t>(processors - 2));
  std::size_t byRecords = std::min(most, (kFindingsMemory - findings) / (kReadBufferSize + findings));
  std::size_t byFields =
      checkedFields < 2 ? 0 : std::min({most, (kFindingsMemory - findings) / kReadBufferSize, checkedFields - 1});
  if (byFields > byRecords) return {byFields + 1, true};
  return {byRecords + 1, false};
}

// Where each of `parts` groups of the fields begins (and, last, where the last ends): runs of fields in their
// order, of about the same stored width each, as reading a value costs about its bytes.
std::vector<std::size_t> FieldGroups(std::span<const FieldFindings> fields, std::size_t parts) {
  auto cost = [](const FieldFindings& field) { return std::uint64_t{16} + field.width; };
  std::uint64_t total = 0;
  for (const FieldFindings& field : fields) total += cost(field);
  std::vector<std::size_t> starts{0};
  std::uint64_t done = 0;
  for (std::size_t i = 0; i < fields.size() && starts.size() < parts; ++i) {
    done += cost(fields[i]);
    if (done * parts >= total * starts.size() && i + 1 < fields.size()) starts.push_back(i + 1);
  }
  starts.push_back(fields.size());
  return starts;
}

}  // namespace

CheckOutcome CheckTable(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view foundName,
                        std::string_view currentPath, TerminalCharacters& names, MemoSource& memos,
                        const CodePage& codePage, const ExportText& text, const CheckOptions& options) {
  FileReader records;
  if (!OpenReader(records, files, currentPath)) {
    WriteProblem(writer, "vorn: " + names.Name(currentPath) + ": cannot be opened\n");
    return CheckOutcome::NotReadable;
  }
  RecordSpan span = SpanOfRecords(records, table);
  ResolvedSelection resolved = ResolveSelection(options.selection, table, span.count);
  if (!resolved.problem.empty()) {
    WriteProblem(writer, "vorn: " + names.Name(currentPath) + ": " + names.Name(resolved.problem) + "; skipped\n");
    return CheckOutcome::NotReadable;
  }
  const RecordSelection& selection = resolved.selection;
  std::uint64_t firstIndex = selection.firstIndex, endIndex = std::max(selection.firstIndex, selection.endIndex);
  std::vector<FieldFindings> fields = FieldFindingsOf(table, selection.fields);
  ReadingPlan plan = PlanReading(files.Processors(), table, endIndex - firstIndex, fields.size(), codePage);
  std::vector<std::size_t> groups = FieldGroups(fields, plan.byFields ? plan.parts : 1);
  if (plan.byFields) plan.parts = groups.size() - 1;  // as many as there are fields, at most
  std::size_t parts = plan.parts;
  // Each part its own reader, opened here: only the reads happen on the helpers' threads.
  std::vector<FileReader> readers(parts - 1);
  for (FileReader& reader : readers)
    if (!OpenReader(reader, files, currentPath)) parts = 1;
  if (parts == 1) groups = FieldGroups(fields, 1);
  // A part by records gathers the findings of every field apart; a part by fields those of its own.
  std::vector<std::vector<FieldFindings>> apart(plan.byFields ? 0 : parts - 1);
  for (std::vector<FieldFindings>& findings : apart) findings = FieldFindingsOf(table, selection.fields);
  auto fieldsOf = [&](std::size_t part) {
    std::span<FieldFindings> all(fields);
    if (part == 0 || plan.byFields) return all.subspan(groups[part], groups[part + 1] - groups[part]);
    return std::span<FieldFindings>(apart[part - 1]);
  };
  Checker checker(table, memos, codePage, text, options, fieldsOf(0));
  TableFindings& found = checker.Found();
  std::vector<std::unique_ptr<Checker>> helpers;
  for (std::size_t part = 1; part < parts; ++part)
    helpers.push_back(std::make_unique<Checker>(table, memos, codePage, text, options, fieldsOf(part), !plan.byFields));
  auto utf8 = [&](std::string_view stored) { return Utf8Text(stored, text); };
  auto walk = [&](Checker& part, FileReader& reader, std::uint64_t first, std::uint64_t end) {
    return WalkRecords(
        reader, table,
        [&](std::uint8_t flag, std::uint64_t number, std::span<const std::uint8_t> record, auto& bytes) {
          if (!MeetsConditions(selection, bytes, utf8)) return;
          part.Record(flag, number, record, bytes);
        },
        first, end);
  };
  // The records a part reads: its run of them, or all of them.
  auto startOf = [&](std::size_t part) {
    return plan.byFields ? firstIndex : firstIndex + (endIndex - firstIndex) / parts * part;
  };
  auto endOf = [&](std::size_t part) { return plan.byFields || part + 1 == parts ? endIndex : startOf(part + 1); };
  std::vector<std::exception_ptr> failures(parts);
  auto readPart = [&](std::size_t part) {
    try {
      walk(*helpers[part - 1], readers[part - 1], startOf(part), endOf(part));
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<std::size_t> unstarted;  // a thread the system would not give: read here instead
  for (std::size_t part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(readPart, part);
    } catch (const std::system_error&) {
      unstarted.push_back(part);
    }
  }
  try {
    found.held = walk(checker, records, firstIndex, endOf(0));
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::size_t part : unstarted) readPart(part);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  for (std::size_t part = 1; part < parts; ++part) {
    checker.MergeTotals(*helpers[part - 1]);
    if (!plan.byFields) Checker::MergeFields(fields, apart[part - 1]);
  }
  found.notes = TableNotes(table);
  if (!memos.missing.empty()) found.notes.push_back("Note: " + memos.missing + ".");
  bool findings = found.otherFlags.count > 0 || found.endMarks.count > 0 || found.memoProblems.count > 0 ||
                  !found.notes.empty() ||
                  std::any_of(fields.begin(), fields.end(), [](const FieldFindings& f) { return f.invalid > 0; });
  if (options.json) {
    DataOut out(writer);
    WriteJson(out, currentPath, table, text, found, fields);
  } else {
    WriteReport(writer, foundName, table, codePage, found, fields);
  }
  return findings ? CheckOutcome::Findings : CheckOutcome::Clean;
}

}  // namespace vorn
