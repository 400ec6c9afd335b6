// Keystrokes as a terminal sends them, and the one character each gives; and the bytes a terminal may see.
#include "platform/key_codes.h"

#include <gtest/gtest.h>

#include "platform/terminal_text.h"

namespace vorn {
namespace {

TEST(KeyCodes, EscapeSequencesGiveScanCodes) {
  struct Case { const char* sequence; int code; };
  const Case cases[] = {
      {"\x1b", 27},        {"\x1b[A", 72},   {"\x1b[B", 80},    {"\x1b[C", 77},    {"\x1b[D", 75},
      {"\x1bOA", 72},      {"\x1b[H", 71},   {"\x1b[F", 79},    {"\x1b[5~", 73},   {"\x1b[6~", 81},
      {"\x1b[2~", 82},     {"\x1b[3~", 83},  {"\x1bOP", 59},    {"\x1bOS", 62},    {"\x1b[15~", 63},
      {"\x1b[21~", 68},    {"\x1b[24~", 134}, {"\x1b[[A", 59},  {"\x1b[1;5A", 72}, {"\x1b[3;2~", 83},
      {"\x1b[99~", 0},
  };
  for (const Case& c : cases) {
    std::string_view sequence = c.sequence;
    EXPECT_EQ(ScanCodeOfSequence(sequence), c.code) << sequence.substr(1);
    if (sequence.size() > 1) {
      EXPECT_TRUE(SequenceComplete(sequence)) << sequence.substr(1);
      EXPECT_FALSE(SequenceComplete(sequence.substr(0, sequence.size() - 1))) << sequence.substr(1);
    }
  }
}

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
