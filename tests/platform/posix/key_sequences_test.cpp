// Keystrokes as a terminal sends them, and the one character each gives.
#include "platform/posix/key_sequences.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vorn
