// The fast trimming of character fields agrees with the text rules on every mix of blanks, tabs and letters.
#include "reports/field_copy.h"

#include <gtest/gtest.h>

#include "text/text.h"

namespace vorn {
namespace {

TEST(TrimmedView, AgreesWithTheTextRules) {
  // Beside blanks, tabs and letters, bytes one bit away from a blank or a tab ('!', '\b', 0xA0, 0x89)
  // and NUL, which a word-wide test of blanks could take for one.
  const char alphabet[] = {' ', ' ', ' ', '\t', 'a', 'Z', '!', '\b', '\x21', '\xa0', '\x89', '\x00', '\x30'};
  for (std::size_t length = 0; length <= 40; ++length) {
    for (unsigned seed = 0; seed < 200; ++seed) {
      std::string text;
      unsigned state = seed * 2654435761u + static_cast<unsigned>(length);
      for (std::size_t i = 0; i < length; ++i) {
        state = state * 1103515245u + 12345u;
        text += alphabet[(state >> 16) % sizeof alphabet];
      }
      EXPECT_EQ(TrimmedView(text), TrimLeft(TrimRight(text))) << '[' << text << ']';
    }
  }
}

}  // namespace
}  // namespace vorn
