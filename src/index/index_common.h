// The lines both index reports begin with: name, key size, key expression and the unique flag.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "app/run.h"

namespace vorn {

constexpr std::size_t kKeyExpressionWidth = 250;

// A flag byte is set unless it is 0, a blank or a tab.
bool IsFlagSet(std::uint8_t flag);

void ReportIndexCommon(Run& run, std::span<const std::uint8_t> keySize, std::string_view keyExpression,
                       bool unique);

// The key expression of a header block: the bytes up to the first NUL, at most 250.
std::string_view KeyExpressionAt(std::span<const std::uint8_t> block, std::size_t offset);

}  // namespace vorn
