// The header of an NTX (Clipper) index, decoded to numbers and texts.
//
//   off  width  field
//     0    1    signature (6)
//     2    2    version
//    12    2    item size (tested by the signature: not zero)
//    14    2    keySize
//    16    2    decimals
//    22  256    keyExpression, NUL-terminated (250 bytes are read)
//   278    1    unique, where index writers keep it
//   626    1    unique, where the signature test looks (0 or 1)
//   627    1    (tested by the signature: zero)
//
// Source: https://www.clicketyclick.dk/databases/xbase/format/ntx.html.
#pragma once

#include <cstdint>
#include <string>

#include "bytes/file_reader.h"
#include "formats/index_fields.h"

namespace vorn {

constexpr std::size_t kNtxHeaderSize = 632;
constexpr std::size_t kNtxSignatureOffset = 0;
constexpr std::uint8_t kNtxSignature = 6;
constexpr std::size_t kNtxVersionOffset = 2;
constexpr std::size_t kNtxItemSizeOffset = 12;
constexpr std::size_t kNtxKeySizeOffset = 14;
constexpr std::size_t kNtxDecimalsOffset = 16;
constexpr std::size_t kNtxKeyExpressionOffset = 22;
constexpr std::size_t kNtxUniqueOffset = 278;
constexpr std::size_t kNtxLegacyUniqueOffset = 626;
constexpr std::size_t kNtxAfterLegacyUniqueOffset = 627;

struct NtxHeader {
  std::uint16_t version = 0;
  std::uint16_t keySize = 0;
  std::uint16_t decimals = 0;
  std::string keyExpression;
  bool unique = false;
};

NtxHeader ReadNtxHeader(FileReader& file);

}  // namespace vorn
