// The three content tests that tell a table from an NTX or an NDX index; names and extensions play no part.
// Each is given the first bytes of a file, at least as many as its row of the kind table says it needs.
#pragma once

#include <cstdint>
#include <span>

namespace vorn {

bool IsDbfTable(std::span<const std::uint8_t> start);
bool IsNtxIndex(std::span<const std::uint8_t> start);
bool IsNdxIndex(std::span<const std::uint8_t> start);

// The wider tests, for files that pass none of the three: an NDX index whose reserved bytes 8 to 11 are not
// zero (as xbase64 writes them), judged by its header's consistency with the file instead, and a FoxPro IDX
// index, compact or not. `start` holds the file's first 1,024 bytes (zeros past its end).
bool IsLaterNdxIndex(std::span<const std::uint8_t> start, std::uint64_t fileSize);
bool IsIdxIndex(std::span<const std::uint8_t> start, std::uint64_t fileSize);

}  // namespace vorn
