// The selection options read from their texts, resolved against a table, and stored values judged by
// conditions of every type.
#include <gtest/gtest.h>

#include <string>

#include "formats/record_selection.h"

namespace vorn {
namespace {

using namespace std::literals;

TEST(RecordSelection, OptionTextsGoodAndBad) {
  struct Case { std::string_view option; std::string_view text; bool good; };
  const Case cases[] = {
      {"fields", "NAME,CITY", true},  {"fields", "-NAME,-CITY", true}, {"fields", "NAME,-CITY", false},
      {"fields", "", false},          {"fields", "NAME,", false},      {"fields", ",NAME", false},
      {"recs", "3-7", true},          {"recs", "3-", true},            {"recs", "-7", true},
      {"recs", "5", true},            {"recs", "-", false},            {"recs", "0-3", false},
      {"recs", "7-3", false},         {"recs", "a-b", false},          {"recs", "", false},
      {"where", "N=5", true},         {"where", "N<>", true},          {"where", "N=", true},
      {"where", "N<=5", true},        {"where", "N>=5", true},         {"where", "N<", false},
      {"where", "=5", false},         {"where", "N5", false},          {"where", "NAME=A*", true},
  };
  for (const Case& c : cases) {
    SelectionRequest request;
    bool read = c.option == "fields" ? ReadFieldList(c.text, request)
                : c.option == "recs" ? ReadRecordRange(c.text, request)
                                     : ReadCondition(c.text, request);
    EXPECT_EQ(read, c.good) << c.option << ":" << c.text;
  }
  SelectionRequest request;
  ASSERT_TRUE(ReadCondition("AMOUNT<>-3.5", request));
  EXPECT_EQ(request.conditions[0].field, "AMOUNT");
  EXPECT_EQ(request.conditions[0].comparison, Comparison::NotEqual);
  EXPECT_EQ(request.conditions[0].value, "-3.5");
}

// Each comparison by the field's type: numbers by value (past a double's digits too), dates as dates,
// logicals by their truth, texts by their trimmed characters, case-blind for ASCII letters, with a prefix
// or a blank test; a stored value that is invalid never matches.
TEST(RecordSelection, ValuesComparedByTheirFieldsType) {
  DbfTable table;
  table.fields = {{"N", 'N', 22, 2}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}, {"C", 'C', 10, 0}};
  struct Case { std::string condition; std::string stored; bool meets; };
  const Case cases[] = {
      {"N>9", "10.00", true},       {"N>9", "9.00", false},      {"N=9", "   9.00", true},
      {"N<=-1", "-1.50", true},     {"N>12345678901234567890", "12345678901234567891", true},
      {"N>0", "*****", false},      {"N<0", "*****", false},     {"N<>5", "1,5", false},
      {"N=", "      ", true},       {"N<>", "      ", false},    {"N=", "*****", false},
      {"D>=2024-01-01", "20240101", true},  {"D<20240101", "20231231", true}, {"D>1900-01-01", "20230229", false},
      {"D=", "        ", true},     {"D=", "00000000", true},    {"D<>", "19991231", true},
      {"L=T", "y", true},           {"L=t", "F", false},         {"L<>T", "F", true},  {"L=T", "?", false},
      {"L<>T", "X", false},         {"L=", " ", true},
      {"C=smith", "Smith     ", true},   {"C=SMITH", "  Smith   ", false}, {"C=SM*", "smithers  ", true},
      {"C<>SM*", "Jones     ", true},    {"C<M", "Lee       ", true},    {"C>m", "Lee       ", false},
      {"C=", "          ", true},        {"C<>", "x         ", true},      {"C<M", "          ", false},
      {"C<>x", "          ", false},       {"C<>SM*", "          ", false},
  };
  for (const Case& c : cases) {
    SelectionRequest request;
    ASSERT_TRUE(ReadCondition(c.condition, request)) << c.condition;
    ResolvedSelection resolved = ResolveSelection(request, table, 1);
    ASSERT_EQ(resolved.problem, "") << c.condition;
    const Condition& condition = resolved.selection.conditions[0];
    std::string stored = c.stored;
    stored.resize(condition.stored.width, ' ');
    EXPECT_EQ(Meets(condition, stored, stored), c.meets) << c.condition << " on \"" << c.stored << "\"";
  }
}

TEST(RecordSelection, ResolvedAgainstTheTable) {
  DbfTable table;
  table.fields = {{"NAME", 'C', 10, 0}, {"N", 'N', 5, 0}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}, {"M", 'M', 10, 0}};
  auto resolve = [&](std::vector<std::string> options, std::uint64_t records = 100) {
    SelectionRequest request;
    for (const std::string& option : options) {
      std::string_view text = option;
      if (text.starts_with("fields:")) ReadFieldList(text.substr(7), request);
      if (text.starts_with("recs:")) ReadRecordRange(text.substr(5), request);
      if (text.starts_with("where:")) ReadCondition(text.substr(6), request);
      if (text.starts_with("first:")) request.first = std::stoull(option.substr(6));
      if (text.starts_with("last:")) request.last = std::stoull(option.substr(5));
    }
    return ResolveSelection(request, table, records);
  };
  EXPECT_EQ(resolve({"fields:l,name"}).selection.fields, (std::vector<std::size_t>{3, 0}));
  EXPECT_EQ(resolve({"fields:-N,-m"}).selection.fields, (std::vector<std::size_t>{0, 2, 3}));
  EXPECT_EQ(resolve({"fields:NAME,CITY"}).problem, "/fields: the table has no field CITY");
  struct Range { std::vector<std::string> options; std::uint64_t first, end; };
  const Range ranges[] = {
      {{"recs:3-7"}, 2, 7},       {{"recs:95-"}, 94, 100},  {{"recs:-5"}, 0, 5},       {{"recs:200-300"}, 199, 100},
      {{"first:10"}, 0, 10},      {{"last:10"}, 90, 100},   {{"last:500"}, 0, 100},    {{"recs:11-20", "last:3"}, 17, 20},
      {{"recs:11-20", "first:3"}, 10, 13},
  };
  for (const Range& r : ranges) {
    RecordSelection selection = resolve(r.options).selection;
    EXPECT_EQ(selection.firstIndex, r.first) << r.options[0];
    EXPECT_EQ(selection.endIndex, r.end) << r.options[0];
  }
  EXPECT_EQ(resolve({"where:N<x"}).problem, "/where:N: x is no number, which the field holds");
  EXPECT_EQ(resolve({"where:D=2023-02-29"}).problem, "/where:D: 2023-02-29 is no date (YYYY-MM-DD or YYYYMMDD), which the field holds");
  EXPECT_EQ(resolve({"where:L<T"}).problem, "/where:L: T is no logical (T or F, with = or <>), which the field holds");
  EXPECT_EQ(resolve({"where:M=x"}).problem, "/where:M: a memo or binary field cannot be compared");
  EXPECT_EQ(resolve({"where:Q=1"}).problem, "/where:Q: the table has no field Q");
}

}  // namespace
}  // namespace vorn
