// The binary field types decoded to text, from their stored bytes, against values worked out by hand.
#include "formats/binary_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace vorn {
namespace {

std::vector<std::uint8_t> LittleEndianBytes(std::uint64_t value, std::size_t count) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return bytes;
}

std::vector<std::uint8_t> BigEndianBytes(std::uint64_t value, std::size_t count) {
  std::vector<std::uint8_t> bytes = LittleEndianBytes(value, count);
  return {bytes.rbegin(), bytes.rend()};
}

std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Text(BinaryType type, const std::vector<std::uint8_t>& stored) {
  char out[32];
  std::size_t length = BinaryText(type, stored, out);
  EXPECT_LE(length, BinaryTextWidth(type));
  return std::string(out, length);
}

TEST(BinaryValues, EachTypeFromItsBytes) {
  struct Case { BinaryType type; std::vector<std::uint8_t> stored; const char* text; };
  const Case cases[] = {
      {BinaryType::Integer, LittleEndianBytes(42, 4), "42"},
      {BinaryType::Integer, LittleEndianBytes(0x80000000u, 4), "-2147483648"},
      {BinaryType::Integer, {0, 0, 0, 0}, "0"},
      {BinaryType::Dbase7Integer, {0x80, 0, 0, 1}, "1"},
      {BinaryType::Dbase7Integer, {0x7F, 0xFF, 0xFF, 0xFF}, "-1"},
      {BinaryType::Dbase7Integer, {0, 0, 0, 0}, "-2147483648"},
      {BinaryType::Double, LittleEndianBytes(std::bit_cast<std::uint64_t>(0.1), 8), "0.1"},
      {BinaryType::Double, LittleEndianBytes(std::bit_cast<std::uint64_t>(-1.7976931348623157e308), 8),
       "-1.7976931348623157e+308"},
      {BinaryType::Double, LittleEndianBytes(std::bit_cast<std::uint64_t>(1815.12), 8), "1815.12"},
      {BinaryType::Currency, LittleEndianBytes(18151200, 8), "1815.1200"},
      {BinaryType::Currency, LittleEndianBytes(static_cast<std::uint64_t>(-5), 8), "-0.0005"},
      {BinaryType::Currency, LittleEndianBytes(0x8000000000000000ull, 8), "-922337203685477.5808"},
      // Julian day 2451545 is 2000-01-01; 2440588 is 1970-01-01, the Unix epoch.
      {BinaryType::DateTime, Join(LittleEndianBytes(2451545, 4), LittleEndianBytes(0, 4)), "20000101000000"},
      {BinaryType::DateTime, Join(LittleEndianBytes(2440588, 4), LittleEndianBytes(86399999, 4)), "19700101235959"},
      {BinaryType::DateTime, Join(LittleEndianBytes(2460004, 4), LittleEndianBytes(3723000, 4)), "20230228010203"},
      {BinaryType::DateTime, Join(LittleEndianBytes(1721426, 4), LittleEndianBytes(0, 4)), "00010101000000"},
      {BinaryType::DateTime, Join(LittleEndianBytes(5373484, 4), LittleEndianBytes(0, 4)), "99991231000000"},
      {BinaryType::DateTime, Join(LittleEndianBytes(5373485, 4), LittleEndianBytes(0, 4)), "**************"},
      {BinaryType::DateTime, Join(LittleEndianBytes(2451545, 4), LittleEndianBytes(86400000, 4)), "**************"},
      {BinaryType::DateTime, Join(LittleEndianBytes(0, 4), LittleEndianBytes(5, 4)), ""},  // day 0: no value
      // dBASE 7 timestamps: the first two as dBASE itself stored them, beside the times it showed
      // (2000-08-16 17:21:41, 2013-08-27 19:12:13).
      {BinaryType::Timestamp, {0x42, 0xCC, 0xB2, 0x0E, 0x03, 0x40, 0xDF, 0x00}, "20000816172141"},
      {BinaryType::Timestamp, {0x42, 0xCC, 0xE1, 0xEC, 0x41, 0xFB, 0x64, 0x00}, "20130827191213"},
      {BinaryType::Timestamp, BigEndianBytes(std::bit_cast<std::uint64_t>(86400000.0), 8), "00010101000000"},
      {BinaryType::Timestamp, BigEndianBytes(std::bit_cast<std::uint64_t>(315537983999999.0), 8), "99991231235959"},
      {BinaryType::Timestamp, BigEndianBytes(std::bit_cast<std::uint64_t>(315537984000000.0), 8), "**************"},
      {BinaryType::Timestamp, BigEndianBytes(std::bit_cast<std::uint64_t>(-1.0), 8), "**************"},
      {BinaryType::Timestamp, {0x7F, 0xF8, 0, 0, 0, 0, 0, 0}, "**************"},  // NaN
      {BinaryType::Timestamp, BigEndianBytes(std::bit_cast<std::uint64_t>(5.0), 8), ""},  // day 0: no value
      {BinaryType::Timestamp, std::vector<std::uint8_t>(8, 0), ""},
      {BinaryType::MemoBlock, LittleEndianBytes(4294967295u, 4), "4294967295"},
      {BinaryType::MemoBlock, LittleEndianBytes(0, 4), ""},
      {BinaryType::Currency, std::vector<std::uint8_t>(8, ' '), ""},  // blank bytes: no value
      {BinaryType::Integer, std::vector<std::uint8_t>(4, ' '), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.type, c.stored), c.text);
}

TEST(BinaryValues, TypesByLetterWidthAndVersion) {
  struct Case { char type; std::uint8_t width; std::uint8_t version; DescriptorForm form; BinaryType binary; };
  const Case cases[] = {
      {'I', 4, 0x30, DescriptorForm::Dbase, BinaryType::Integer},
      {'I', 4, 0x04, DescriptorForm::Dbase7, BinaryType::Dbase7Integer},
      {'+', 4, 0x8C, DescriptorForm::Dbase7, BinaryType::Dbase7Integer},
      {'I', 10, 0x30, DescriptorForm::Dbase, BinaryType::None},  // not a width an integer has
      {'B', 8, 0x30, DescriptorForm::Dbase, BinaryType::Double},
      {'B', 10, 0x8B, DescriptorForm::Dbase, BinaryType::None},  // dBASE's 10-digit memo reference is text
      {'B', 4, 0x8B, DescriptorForm::Dbase, BinaryType::MemoBlock},
      {'M', 4, 0x30, DescriptorForm::Dbase, BinaryType::MemoBlock},
      {'M', 10, 0x83, DescriptorForm::Dbase, BinaryType::None},
      {'O', 8, 0x04, DescriptorForm::Dbase7, BinaryType::Double},
      {'Y', 8, 0x30, DescriptorForm::Dbase, BinaryType::Currency},
      {'T', 8, 0x30, DescriptorForm::Dbase, BinaryType::DateTime},
      {'@', 8, 0x04, DescriptorForm::Dbase7, BinaryType::Timestamp},
      {'N', 8, 0x30, DescriptorForm::Dbase, BinaryType::None},
      {'i', 4, 0x30, DescriptorForm::Dbase, BinaryType::None},
  };
  for (const Case& c : cases) {
    FieldDescriptor field;
    field.type = c.type;
    field.width = c.width;
    EXPECT_EQ(BinaryTypeOf(field, c.version, c.form), c.binary) << c.type << int(c.width);
  }
}

}  // namespace
}  // namespace vorn
