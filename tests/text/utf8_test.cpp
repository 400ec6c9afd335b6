// What a writer holds back at a buffer's end: the start of a UTF-8 character that the next buffer completes,
// and nothing of a complete one or of bytes that can begin none.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

TEST(IncompleteUtf8Tail, HoldsBackOnlyACharacterCutShort) {
  const struct {
    std::string text;
    std::size_t held;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"\xC3", 1},
      {"caf\xC3", 1},
      {"caf\xC3\xA9", 0},
      {"\xE2\x82", 2},
      {"\xE2\x82\xAC", 0},
      {"x\xF0\x9F\x98", 3},
      {"x\xF0\x9F\x98\x80", 0},
      {"\xA9", 0},              // a stray continuation begins nothing
      {"\x80\x80\x80\x80", 0},  // nor do four of them
      {"\xC3\xA9\xE2", 1},
  };
  for (const auto& each : cases) EXPECT_EQ(IncompleteUtf8Tail(each.text), each.held) << each.text.size();
}

}  // namespace
}  // namespace vorn
