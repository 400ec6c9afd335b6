// The table check's rules: which stored numbers, dates and logicals are blank, valid or invalid and why,
// and numbers compared and measured by their digits.
#include <gtest/gtest.h>

#include <string>

#include "formats/value_checks.h"

namespace vorn {
namespace {

using namespace std::literals;

TEST(ValueChecks, NumbersByKindOfFault) {
  struct Case { std::string stored; Validity validity; Invalid why; const char* plain; };
  const Case cases[] = {
      {"   12.50", Validity::Valid, Invalid::None, "12.50"},
      {"  +007", Validity::Valid, Invalid::None, "7"},
      {"   -.5", Validity::Valid, Invalid::None, "-0.5"},
      {"12\0\0\0"s, Validity::Valid, Invalid::None, "12"},  // NUL padding after the digits
      {"      ", Validity::Blank, Invalid::None, ""},
      {"\0\0\0"s, Validity::Blank, Invalid::None, ""},
      {"******", Validity::Invalid, Invalid::Overflow, ""},
      {"   1,5", Validity::Invalid, Invalid::Comma, ""},
      {"1.E+3 ", Validity::Invalid, Invalid::Exponent, ""},
      {"     .", Validity::Invalid, Invalid::Bare, ""},
      {"    - ", Validity::Invalid, Invalid::Bare, ""},
      {"  12ab", Validity::Invalid, Invalid::Text, ""},
      {"1,000.5", Validity::Invalid, Invalid::Text, ""},  // a thousands comma is no decimal comma
      {"1\0002"s, Validity::Invalid, Invalid::Nul, ""},
  };
  for (const Case& c : cases) {
    NumberCheck check = CheckNumber(c.stored);
    EXPECT_EQ(check.validity, c.validity) << c.stored;
    EXPECT_EQ(check.why, c.why) << c.stored;
    EXPECT_EQ(check.plain, c.plain) << c.stored;
  }
}

TEST(ValueChecks, DatesBlankValidAndInvalid) {
  struct Case { std::string stored; Validity validity; Invalid why; };
  const Case cases[] = {
      {"20240229", Validity::Valid, Invalid::None},
      {"        ", Validity::Blank, Invalid::None},
      {"00000000", Validity::Blank, Invalid::None},
      {std::string(8, '\0'), Validity::Blank, Invalid::None},
      {"       0", Validity::Invalid, Invalid::NotEightDigits},  // what some writers leave for no date
      {"2024-1-1", Validity::Invalid, Invalid::NotEightDigits},
      {"20230229", Validity::Invalid, Invalid::NotADate},
      {"19991300", Validity::Invalid, Invalid::NotADate},
  };
  for (const Case& c : cases) {
    DateCheck check = CheckDate(c.stored);
    EXPECT_EQ(check.validity, c.validity) << c.stored;
    EXPECT_EQ(check.why, c.why) << c.stored;
  }
}

TEST(ValueChecks, LogicalsByTheirLetter) {
  for (std::string_view valid : {"T", "t", "Y", "y", "F", "f", "N", "n", "?"})
    EXPECT_EQ(CheckLogical(valid), Validity::Valid) << valid;
  for (std::string_view blank : {" "sv, "\0"sv, ""sv}) EXPECT_EQ(CheckLogical(blank), Validity::Blank);
  for (std::string_view bad : {"X", "1", "*"}) EXPECT_EQ(CheckLogical(bad), Validity::Invalid) << bad;
}

TEST(ValueChecks, NumbersComparedByValueNotByText) {
  struct Case { const char* a; const char* b; int order; };
  const Case cases[] = {
      {"9", "10", -1},          {"-10", "-9", -1},        {"1.5", "1.45", 1},
      {"0.5", "-0.5", 1},       {"-0.00", "0", 0},        {"2.50", "2.5", 0},
      {"12345678901234567891", "12345678901234567890", 1},  // past a double's digits
      {"-0.001", "0", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareNumbers(c.a, c.b), c.order) << c.a << " " << c.b;
    EXPECT_EQ(CompareNumbers(c.b, c.a), -c.order) << c.b << " " << c.a;
  }
  EXPECT_EQ(DigitsOf("-1234.500").whole, 4u);
  EXPECT_EQ(DigitsOf("-1234.500").decimals, 1u);
  EXPECT_EQ(DigitsOf("7").decimals, 0u);
}

}  // namespace
}  // namespace vorn
