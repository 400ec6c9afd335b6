// Byte-for-byte comparison of report output, which on failure names the first line that differs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vorn::testing {

// Joins lines with CR LF, the report's line end: Lines({"a", "b"}) is "a\r\nb".
std::string Lines(const std::vector<std::string>& lines);

::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual);

}  // namespace vorn::testing

#define EXPECT_BYTES(expected, actual) EXPECT_TRUE(::vorn::testing::SameBytes((expected), (actual)))
