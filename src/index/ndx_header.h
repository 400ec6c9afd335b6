// The header of an NDX (dBase III) index and its report.
//
//   off  width  field
//     8    4    reserved (the signature tests the first byte: zero)
//    12    2    keySize
//    16    2    keyType: 0 character, anything else numeric
//    22    1    (tested by the signature: zero)
//    23    1    unique
//    24  250    keyExpression, NUL-terminated
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/run.h"

namespace vorn {

constexpr std::size_t kNdxHeaderSize = 274;
constexpr std::size_t kNdxKeySizeOffset = 12;
constexpr std::size_t kNdxKeyTypeOffset = 16;
constexpr std::size_t kNdxUniqueOffset = 23;
constexpr std::size_t kNdxKeyExpressionOffset = 24;

struct NdxHeader {
  std::array<std::uint8_t, 2> keySize{};
  std::array<std::uint8_t, 2> keyType{};
  std::uint8_t unique = 0;
  std::string keyExpression;
};

NdxHeader ReadNdxHeader(FileReader& index);
void ReportNdxHeader(Run& run);

}  // namespace vorn
