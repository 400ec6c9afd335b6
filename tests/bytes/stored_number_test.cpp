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
    EXPECT_EQ(BytesToText(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace vorn
