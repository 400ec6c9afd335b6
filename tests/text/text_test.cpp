// The text and number rules, each as a table of cases.
#include "text/text.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(NumberText, RightAlignsOrFillsWithStars) {
  struct Case { std::int64_t value; std::size_t width; const char* text; };
  const Case cases[] = {
      {0, 5, "    0"},   {42, 5, "   42"}, {-1, 5, "   -1"},   {123, 2, "**"},
      {12345678, 7, "*******"}, {9999999, 7, "9999999"}, {-5, 1, "*"}, {-5, 2, "-5"},
      {4294967295LL, 7, "*******"}, {1025, 4, "1025"}, {65535, 5, "65535"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value, c.width), c.text) << c.value << " in " << c.width;
}

TEST(Trim, RemovesBlanksAndLeadingTabsOnly) {
  struct Case { const char* text; const char* left; const char* right; };
  const Case cases[] = {
      {"   ", "", ""},
      {"\tWORD\t", "WORD\t", "\tWORD\t"},
      {"  a b  ", "a b  ", "  a b"},
      {"\t  ", "", "\t"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimLeft(c.text), c.left) << '"' << c.text << '"';
    EXPECT_EQ(TrimRight(c.text), c.right) << '"' << c.text << '"';
  }
}

TEST(Parts, CutAtTheirEnds) {
  EXPECT_EQ(RightPart(" ", 1), " ");
  EXPECT_EQ(RightPart("ABC", 0), "");
  EXPECT_EQ(RightPart("ABC", 2), "BC");
  EXPECT_EQ(RightPart("ABC", 9), "ABC");
}

TEST(Join, KeepsAtMost254Characters) {
  std::string label(12, 'L');
  std::string key(250, 'K');
  std::string joined = Join(label, key);
  EXPECT_EQ(joined.size(), 254u);
  EXPECT_EQ(joined, label + std::string(242, 'K'));
  EXPECT_EQ(Join("AB", "CD"), "ABCD");
}

TEST(Characters, KeyCodesAndCase) {
  EXPECT_EQ(CharText(0), "");
  EXPECT_EQ(CharText(256), "");
  EXPECT_EQ(CharText(255), "\xFF");
  EXPECT_EQ(CharText(65), "A");
  EXPECT_EQ(ToUpper("abc-xyz\xE4"), "ABC-XYZ\xE4");
  EXPECT_EQ(Repeat("-", 3), "---");
  EXPECT_EQ(Blanks(2), "  ");
  EXPECT_EQ(TextBeforeNul(std::string_view("AMOUNT\0\0X", 9)), "AMOUNT");
}

}  // namespace
}  // namespace vorn
