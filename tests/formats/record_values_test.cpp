// A record's values decoded from their stored bytes, and a table's record layout from its descriptors.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "formats/field_values.h"
#include "formats/null_flags.h"
#include "formats/record_fields.h"

namespace vorn {
namespace {

using namespace std::literals;

TEST(FieldValues, TextsLoseOnlyTheirTrailingBlanksAndNuls) {
  struct Case { std::string stored, trailing, both; };
  const Case cases[] = {
      {"AB  \0\0"s, "AB", "AB"},
      {"  A ", "  A", "A"},
      {"\0A\0"s, "\0A"s, "A"},
      {"", "", ""},
      {"        ", "", ""},
      // Across the word-wide steps: a kept byte in the first word of three.
      {"x" + std::string(22, ' '), "x", "x"},
      {std::string(17, ' ') + "y" + std::string(9, '\0'), std::string(17, ' ') + "y", "y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutTrailingBlanks(c.stored), c.trailing) << c.stored;
    EXPECT_EQ(WithoutBlanks(c.stored), c.both) << c.stored;
  }
}

TEST(FieldValues, NumbersInTheirPlainFormKeepEveryDigit) {
  struct Case { const char* digits; bool plain; const char* form; };
  const Case cases[] = {
      {"42", true, "42"},          {"-0.5", true, "-0.5"},       {"0", true, "0"},
      {"+12", false, "12"},        {"007", false, "7"},          {"-007.10", false, "-7.10"},
      {".5", false, "0.5"},        {"-.5", false, "-0.5"},       {"5.", false, "5"},
      {"1e5", false, "1e5"},       {"1E-05", false, "1e-05"},    {"12345678901234567890", true, "12345678901234567890"},
      {"1.2.3", false, ""},        {"-", false, ""},             {"--1", false, ""},
      {"1e", false, ""},           {"*****", false, ""},         {"1 2", false, ""},
      {"", false, ""},             {".", false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainNumber(c.digits), c.plain) << c.digits;
    EXPECT_EQ(PlainNumber(c.digits), c.form) << c.digits;
  }
}

TEST(FieldValues, LogicalsDatesAndVarcharLengths) {
  for (char c : std::string("TtYy")) EXPECT_EQ(TruthOf(std::string(1, c)), kTrue) << c;
  for (char c : std::string("FfNn")) EXPECT_EQ(TruthOf(std::string(1, c)), kFalse) << c;
  for (std::string_view unknown : {"?", " ", "", "1", "\x80"}) EXPECT_EQ(TruthOf(unknown), kUnknown) << unknown;
  // Of those, a blank, "?" and nothing are how writers store an unknown; "1" is no logical.
  for (std::string_view unknown : {"?"sv, " "sv, ""sv, "\0"sv}) EXPECT_TRUE(IsUnknownLogical(unknown)) << unknown;
  for (std::string_view other : {"1", "X", "\x80"}) EXPECT_FALSE(IsUnknownLogical(other)) << other;

  for (std::string_view empty : {"00000000", "        ", "", "0 0 0"}) EXPECT_TRUE(IsEmptyDate(empty)) << empty;
  for (std::string_view some : {"2000"sv, "0000000a"sv, "\0"sv}) EXPECT_FALSE(IsEmptyDate(some)) << some;

  struct Case { std::string stored; bool lengthBit; std::string value; };
  const Case cases[] = {
      {"abc\x02"s, true, "ab"},
      {"ab\x09"s, true, "ab"},  // a length past the bytes before it takes them all
      {"ab\x00"s, true, ""},
      {"abc", false, "abc"},
      {"", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(VarTextValue(c.stored, c.lengthBit), c.value) << c.stored;
}

DbfTable TableOf(std::uint8_t version, std::initializer_list<FieldDescriptor> fields) {
  DbfTable table;
  table.header.version = version;
  table.fields = fields;
  return table;
}

TEST(RecordFields, OffsetsKindsAndNullBitsOfEachField) {
  // Visual FoxPro: a nullable number and a nullable varchar take the bits 0, then 1 and 2 (its length bit).
  DbfTable foxPro = TableOf(0x30, {{"NAME", 'C', 3, 0, 0},
                                   {"COUNT", 'N', 5, 0, kFieldMayBeNull},
                                   {"NOTE", 'V', 10, 0, kFieldMayBeNull},
                                   {"SIZE", 'I', 4, 0, 0},
                                   {"MEMO", 'M', 4, 0, 0},
                                   {"_NullFlags", '0', 1, 0, 0}});
  RecordFields record = RecordFieldsOf(foxPro);
  ASSERT_EQ(record.fields.size(), 6u);
  struct Expected { ValueKind kind; std::uint64_t offset; std::uint32_t width; int nullBit, lengthBit; };
  const Expected expected[] = {{ValueKind::Text, 1, 3, -1, -1},    {ValueKind::Number, 4, 5, 0, -1},
                               {ValueKind::VarText, 9, 10, 1, 2},  {ValueKind::Binary, 19, 4, -1, -1},
                               {ValueKind::Memo, 23, 4, -1, -1},   {ValueKind::NullFlags, 27, 1, -1, -1}};
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const StoredField& field = record.fields[i];
    EXPECT_EQ(field.kind, expected[i].kind) << i;
    EXPECT_EQ(field.offset, expected[i].offset) << i;
    EXPECT_EQ(field.width, expected[i].width) << i;
    EXPECT_EQ(field.nullBit, expected[i].nullBit) << i;
    EXPECT_EQ(field.lengthBit, expected[i].lengthBit) << i;
  }
  EXPECT_EQ(record.size, 28u);
  ASSERT_TRUE(record.nullFlags);
  EXPECT_EQ(*record.nullFlags, 5u);
  EXPECT_EQ(record.NullFlagsOffset(), 27u);
  EXPECT_EQ(record.NullFlagsWidth(), 1u);
  EXPECT_EQ(record.fields[3].binary, BinaryType::Integer);
  EXPECT_EQ(record.fields[4].binary, BinaryType::MemoBlock);

  // Outside Visual FoxPro: no null flags whatever the field flags say, a B of 10 digits is a memo reference
  // (Visual FoxPro's 8-byte B is a double), and an I of another width than 4 is text.
  RecordFields dbase = RecordFieldsOf(TableOf(0x03, {{"COUNT", 'N', 5, 0, kFieldMayBeNull},
                                                     {"SIZE", 'I', 3, 0, 0},
                                                     {"BLOB", 'B', 10, 0, 0}}));
  EXPECT_FALSE(dbase.nullFlags);
  EXPECT_EQ(dbase.fields[0].nullBit, -1);
  EXPECT_EQ(dbase.fields[1].kind, ValueKind::Text);
  EXPECT_EQ(dbase.fields[2].kind, ValueKind::Memo);
  EXPECT_EQ(dbase.size, 19u);
  EXPECT_EQ(RecordFieldsOf(TableOf(0x30, {{"RATE", 'B', 8, 0, 0}})).fields[0].kind, ValueKind::Binary);
  EXPECT_TRUE(HasMemoFields(TableOf(0x83, {{"MEMO", 'M', 10, 0, 0}})));
  EXPECT_FALSE(HasMemoFields(TableOf(0x03, {{"NAME", 'C', 10, 0, 0}})));
}

}  // namespace
}  // namespace vorn
