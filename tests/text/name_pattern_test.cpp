// Name patterns: "*" and "?", case-blind, with the ".*" and trailing "." habits.
#include "text/name_pattern.h"

#include <gtest/gtest.h>

#include <string>

#include "text/text.h"

namespace vorn {
namespace {

TEST(Wildcard, MatchesWholeNamesCaseBlind) {
  struct Case { const char* pattern; const char* name; bool matches; };
  const Case cases[] = {
      {"*.DBF", "people.dbf", true},   {"*.DBF", "people.dbf.bak", false}, {"TEST*.DAT", "test_01.dat", true},
      {"TEST?.DBF", "TEST1.DBF", true}, {"TEST?.DBF", "TEST.DBF", false},    {"TEST?.DBF", "TEST12.DBF", false},
      {"*.*", "README", true},          {"*.*", "a.b.c", true},              {"TEST.*", "test", true},
      {"TEST.*", "test.ntx", true},     {"TEST.*", "testing", false},        {"TEST.", "TEST", true},
      {"TEST.", "TEST.DBF", false},     {"*.", "Makefile", true},            {"*.", "x.y", false},
      {"*", "anything", true},          {"*A*B*C*", "xxAyyByyC", true},      {"*A*B*C*", "xxAyyCyyB", false},
      {"PEOPLE.DBF", "People.Dbf", true}, {"", "x", false},                  {"?*", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(CompareCaseBlind, OrdersAsTheUpperCasedNames) {
  // Against std::string's order of the upper-cased copies: letters fold past the bytes between the cases
  // ("_" lies between them), nothing above ASCII folds, and a prefix comes first.
  const char* names[] = {"ab", "A_", "a_", "AB", "a", "", "a[", "\xE9", "\xC9", "Z", "z1", "\x7F", "abc"};
  for (const char* a : names)
    for (const char* b : names) {
      int expected = ToUpper(a).compare(ToUpper(b));
      int got = CompareCaseBlind(a, b);
      EXPECT_EQ((got > 0) - (got < 0), (expected > 0) - (expected < 0)) << a << " " << b;
    }
}

TEST(Wildcard, ManyStarsStayFast) {
  std::string pattern(2000, '*');
  pattern += "X";
  EXPECT_FALSE(MatchesPattern(pattern, std::string(4000, 'a')));
}

}  // namespace
}  // namespace vorn
