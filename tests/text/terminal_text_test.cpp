// The bytes a terminal may see of a file's text.
#include "text/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

TEST(TerminalText, ControlBytesBecomeQuestionMarks) {
  std::string text;
  for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
  MakeSafeForTerminal(text.data(), text.size());
  for (int c = 0; c < 256; ++c) {
    bool kept = c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c != 0x7F);
    EXPECT_EQ(static_cast<unsigned char>(text[static_cast<std::size_t>(c)]), kept ? c : '?') << c;
  }
}

}  // namespace
}  // namespace vorn
