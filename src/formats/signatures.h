// The three content tests that tell a table from an NTX or an NDX index; names and extensions play no part.
// Each is given the first bytes of a file, at least as many as its row of the kind table says it needs.
#pragma once

#include <cstdint>
#include <span>

namespace vorn {

bool IsDbfTable(std::span<const std::uint8_t> start);
bool IsNtxIndex(std::span<const std::uint8_t> start);
bool IsNdxIndex(std::span<const std::uint8_t> start);

}  // namespace vorn
