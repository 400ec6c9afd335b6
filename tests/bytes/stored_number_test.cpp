// Stored numbers: every byte counts at its place, and values of eight digits print as stars.
#include "bytes/stored_number.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

TEST(StoredNumber, DecodesLeastSignificantByteFirst) {
  struct Case { std::vector<std::uint8_t> bytes; std::uint32_t value; const char* text; };
  const Case cases[] = {
      {{0x5A}, 90, "90"},
      {{0x00}, 0, "0"},
      {{0x2C, 0x01}, 300, "300"},
      {{0x00, 0x01}, 256, "256"},
      {{0x70, 0x11, 0x01, 0x00}, 70000, "70000"},
      {{0x7F, 0x96, 0x98, 0x00}, 9999999, "9999999"},
      {{0x80, 0x96, 0x98, 0x00}, 10000000, "*******"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 4294967295u, "*******"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BytesToNumber(c.bytes), c.value);
    EXPECT_EQ(StoredNumberText(BytesToNumber(c.bytes)), c.text);
  }
}

TEST(StoredNumber, FieldsPastTheEndOfABlockReadAsZero) {
  const std::vector<std::uint8_t> block = {0x01, 0x02, 0x03, 'A', 'B', 0, 'C'};
  EXPECT_EQ(Uint16At(block, 0), 0x0201);
  EXPECT_EQ(Uint16At(block, 6), 'C');  // the high byte lies past the end
  EXPECT_EQ(Uint32At(block, 0), 0x41030201u);
  EXPECT_EQ(Uint32At(block, 7), 0u);
  EXPECT_EQ(BigEndianUint32At(block, 0), 0x01020341u);
  EXPECT_EQ(BigEndianUint32At(block, 1, 2), 0x0203u);
  EXPECT_EQ(BigEndianUint32At(block, 6), 0x43000000u);  // zeros past the end, at the low places
  EXPECT_EQ(ByteAt(block, 100), 0);
  EXPECT_EQ(TextFieldAt(block, 3, 4), "AB");
  EXPECT_EQ(TextFieldAt(block, 6, 11), "C");
  EXPECT_EQ(TextFieldAt(block, 9, 11), "");
}

}  // namespace
}  // namespace vorn
