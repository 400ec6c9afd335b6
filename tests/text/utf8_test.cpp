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

// The decoder takes the shortest form of a code point up to U+10FFFF and nothing else: overlong forms,
// surrogates, code points past U+10FFFF, stray continuations and sequences cut short are refused (length 0),
// so that no reader downstream sees two spellings of one character.
TEST(DecodeUtf8, TakesOnlyTheShortestFormOfACharacter) {
  const struct {
    std::string bytes;
    std::size_t length;
    std::uint32_t codePoint;
  } cases[] = {
      {"A", 1, 0x41},
      {"\xC2\x80", 2, 0x80},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xED\x9F\xBF", 3, 0xD7FF},
      {"\xEE\x80\x80", 3, 0xE000},
      {"\xEF\xBF\xBF", 3, 0xFFFF},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\xC0\x80", 0, 0},              // NUL, overlong
      {"\xC1\xBF", 0, 0},              // U+007F, overlong
      {"\xE0\x9F\xBF", 0, 0},          // U+07FF, overlong
      {"\xF0\x8F\xBF\xBF", 0, 0},      // U+FFFF, overlong
      {"\xED\xA0\x80", 0, 0},          // U+D800, a surrogate
      {"\xED\xBF\xBF", 0, 0},          // U+DFFF, a surrogate
      {"\xF4\x90\x80\x80", 0, 0},      // U+110000, past the last
      {"\xF5\x80\x80\x80", 0, 0},
      {"\x80", 0, 0},                  // a stray continuation
      {"\xE2\x82", 0, 0},              // cut short
      {"\xE2\x28\xA1", 0, 0},          // a continuation missing in the middle
  };
  for (const auto& each : cases) {
    std::uint32_t codePoint = 0;
    std::size_t length = DecodeUtf8(each.bytes, codePoint);
    EXPECT_EQ(length, each.length) << ::testing::PrintToString(each.bytes);
    if (length != 0) {
      EXPECT_EQ(codePoint, each.codePoint) << ::testing::PrintToString(each.bytes);
    }
  }
}

}  // namespace
}  // namespace vorn
