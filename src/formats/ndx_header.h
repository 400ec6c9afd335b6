// The header of an NDX (dBase III) index, decoded to numbers and texts.
//
//   off  width  field
//     0    4    root block
//     4    4    blocks in the file
//     8    4    reserved (the signature tests the first byte: zero)
//    12    2    keySize
//    14    2    keys per block
//    16    2    keyType: 0 character, anything else numeric
//    18    2    item size
//    22    1    (tested by the signature: zero)
//    23    1    unique
//    24  250    keyExpression, NUL-terminated
//
// Source: the dBASE III PLUS NDX structure, as summarised at
// https://www.clicketyclick.dk/databases/xbase/format/ndx.html.
#pragma once

#include <cstdint>
#include <string>

#include "bytes/file_reader.h"
#include "formats/index_fields.h"

namespace vorn {

constexpr std::size_t kNdxHeaderSize = 274;
constexpr std::size_t kNdxRootBlockOffset = 0;
constexpr std::size_t kNdxBlockCountOffset = 4;
constexpr std::size_t kNdxReservedOffset = 8;
constexpr std::size_t kNdxKeySizeOffset = 12;
constexpr std::size_t kNdxKeysPerBlockOffset = 14;
constexpr std::size_t kNdxKeyTypeOffset = 16;
constexpr std::size_t kNdxBeforeUniqueOffset = 22;
constexpr std::size_t kNdxUniqueOffset = 23;
constexpr std::size_t kNdxKeyExpressionOffset = 24;

struct NdxHeader {
  std::uint16_t keySize = 0;
  std::uint16_t keyType = 0;
  bool unique = false;
  std::string keyExpression;
};

NdxHeader ReadNdxHeader(FileReader& file);

}  // namespace vorn
