// The header of an NTX (Clipper) index and its report.
//
//   off  width  field
//     0    1    signature (6)
//     2    2    version
//    12    2    (tested by the signature: not zero)
//    14    2    keySize
//    16    2    decimals
//    22  256    keyExpression, NUL-terminated (250 bytes are read)
//   278    1    unique, where index writers keep it
//   626    1    unique, where VORN has always looked too
//   627    1    (tested by the signature: zero)
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/run.h"

namespace vorn {

constexpr std::size_t kNtxHeaderSize = 632;
constexpr std::size_t kNtxVersionOffset = 2;
constexpr std::size_t kNtxKeySizeOffset = 14;
constexpr std::size_t kNtxDecimalsOffset = 16;
constexpr std::size_t kNtxKeyExpressionOffset = 22;
constexpr std::size_t kNtxUniqueOffset = 278;
constexpr std::size_t kNtxLegacyUniqueOffset = 626;

struct NtxHeader {
  std::array<std::uint8_t, 2> version{};
  std::array<std::uint8_t, 2> keySize{};
  std::array<std::uint8_t, 2> decimals{};
  std::string keyExpression;
  std::uint8_t unique = 0;
  std::uint8_t legacyUnique = 0;
};

NtxHeader ReadNtxHeader(FileReader& index);
void ReportNtxHeader(Run& run);

}  // namespace vorn
