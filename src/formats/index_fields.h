// What the two index kinds share in their headers: the width kept of a key expression, and flag bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn {

constexpr std::size_t kKeyExpressionWidth = 250;

// A flag byte is on unless it is 0, a blank or a tab.
constexpr bool IsFlagByteOn(std::uint8_t flag) { return flag != 0 && flag != ' ' && flag != '\t'; }

}  // namespace vorn
