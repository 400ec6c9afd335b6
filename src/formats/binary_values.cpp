// Each value is decoded from its bytes one by one, never by casting the record's bytes.
#include "formats/binary_values.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "bytes/stored_number.h"
#include "formats/dbf_versions.h"

namespace vorn {
namespace {

std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

std::size_t Digits(char* out, std::uint64_t value, std::size_t atLeast) {
  char digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::size_t length = 0;
  for (; count + length < atLeast; ++length) out[length] = '0';
  while (count > 0) out[length++] = digits[--count];
  return length;
}

std::size_t SignedText(char* out, std::int64_t value) {
  std::to_chars_result result = std::to_chars(out, out + 20, value);
  return static_cast<std::size_t>(result.ptr - out);
}

std::size_t CurrencyText(char* out, std::int64_t value) {
  std::size_t length = 0;
  // The magnitude as unsigned, so the most negative value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  if (value < 0) out[length++] = '-';
  length += Digits(out + length, magnitude / 10000, 1);
  out[length++] = '.';
  length += Digits(out + length, magnitude % 10000, 4);
  return length;
}

// Julian day number to the Gregorian calendar (the algorithm of Richards, "Mapping Time", as given for
// instance in the Explanatory Supplement to the Astronomical Almanac).
constexpr std::uint32_t kFirstDayOfYear1 = 1721426;     // 0001-01-01
constexpr std::uint32_t kLastDayOfYear9999 = 5373484;   // 9999-12-31
constexpr std::uint32_t kMillisecondsPerDay = 86400000;

std::size_t DateTimeText(char* out, std::uint32_t day, std::uint32_t milliseconds) {
  constexpr std::size_t kWidth = 14;
  if (day < kFirstDayOfYear1 || day > kLastDayOfYear9999 || milliseconds >= kMillisecondsPerDay) {
    std::memset(out, '*', kWidth);
    return kWidth;
  }
  std::int64_t f = day + 1401 + (((4 * static_cast<std::int64_t>(day) + 274277) / 146097) * 3) / 4 - 38;
  std::int64_t e = 4 * f + 3;
  std::int64_t g = (e % 1461) / 4;
  std::int64_t h = 5 * g + 2;
  std::int64_t dayOfMonth = (h % 153) / 5 + 1;
  std::int64_t month = (h / 153 + 2) % 12 + 1;
  std::int64_t year = e / 1461 - 4716 + (12 + 2 - month) / 12;
  std::uint32_t seconds = milliseconds / 1000;
  std::size_t length = Digits(out, static_cast<std::uint64_t>(year), 4);
  length += Digits(out + length, static_cast<std::uint64_t>(month), 2);
  length += Digits(out + length, static_cast<std::uint64_t>(dayOfMonth), 2);
  length += Digits(out + length, seconds / 3600, 2);
  length += Digits(out + length, seconds / 60 % 60, 2);
  length += Digits(out + length, seconds % 60, 2);
  return length;
}

bool IsBlank(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == ' '; });
}

}  // namespace

BinaryType BinaryTypeOf(const FieldDescriptor& field, std::uint8_t version, DescriptorForm form) {
  switch (field.type) {
    case 'I':
    case '+':
      if (field.width != 4) return BinaryType::None;
      return form == DescriptorForm::Dbase7 ? BinaryType::Dbase7Integer : BinaryType::Integer;
    case 'B':
      if (!IsVisualFoxProVersion(version)) return field.width == 4 ? BinaryType::MemoBlock : BinaryType::None;
      [[fallthrough]];
    case 'O': return field.width == 8 ? BinaryType::Double : BinaryType::None;
    case 'M':
    case 'G':
    case 'P': return field.width == 4 ? BinaryType::MemoBlock : BinaryType::None;
    case 'Y': return field.width == 8 ? BinaryType::Currency : BinaryType::None;
    case 'T': return field.width == 8 ? BinaryType::DateTime : BinaryType::None;
    case '@': return field.width == 8 ? BinaryType::Timestamp : BinaryType::None;
    default: return BinaryType::None;
  }
}

std::size_t BinaryTextWidth(BinaryType type) {
  switch (type) {
    case BinaryType::None: return 0;
    case BinaryType::Integer:
    case BinaryType::Dbase7Integer: return 11;  // -2147483648
    case BinaryType::Double: return 24;         // -1.7976931348623157e+308
    case BinaryType::Currency: return 21;       // -922337203685477.5808
    case BinaryType::DateTime:
    case BinaryType::Timestamp: return 14;
    case BinaryType::MemoBlock: return 10;  // 4294967295
  }
  return 0;
}

std::size_t BinaryText(BinaryType type, std::span<const std::uint8_t> stored, char* out) {
  if (IsBlank(stored)) return 0;
  switch (type) {
    case BinaryType::None: return 0;
    case BinaryType::Integer:
      return SignedText(out, static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(stored))));
    case BinaryType::Dbase7Integer:
      return SignedText(out, static_cast<std::int32_t>(BigEndianUint32At(stored, 0) ^ 0x80000000u));
    case BinaryType::Double: {
      double value = std::bit_cast<double>(LittleEndian(stored));
      std::to_chars_result result = std::to_chars(out, out + BinaryTextWidth(type), value);
      return static_cast<std::size_t>(result.ptr - out);
    }
    case BinaryType::Currency: return CurrencyText(out, static_cast<std::int64_t>(LittleEndian(stored)));
    case BinaryType::DateTime: {
      auto day = static_cast<std::uint32_t>(LittleEndian(stored.first(4)));
      if (day == 0) return 0;
      return DateTimeText(out, day, static_cast<std::uint32_t>(LittleEndian(stored.subspan(4, 4))));
    }
    case BinaryType::Timestamp: {
      std::uint64_t bits = 0;
      for (std::uint8_t byte : stored) bits = bits << 8 | byte;
      double milliseconds = std::round(std::bit_cast<double>(bits));
      // NaN, negative values and those past any day number fail this test, and show as "*".
      if (!(milliseconds >= 0 && milliseconds < 4.0e15)) return DateTimeText(out, 0, 0);
      auto whole = static_cast<std::uint64_t>(milliseconds);
      std::uint64_t day = whole / kMillisecondsPerDay;  // day 1 is 0001-01-01
      if (day == 0) return 0;
      return DateTimeText(out, static_cast<std::uint32_t>(kFirstDayOfYear1 - 1 + day),
                          static_cast<std::uint32_t>(whole % kMillisecondsPerDay));
    }
    case BinaryType::MemoBlock: {
      std::uint64_t block = LittleEndian(stored);
      return block == 0 ? 0 : Digits(out, block, 1);
    }
  }
  return 0;
}

}  // namespace vorn
