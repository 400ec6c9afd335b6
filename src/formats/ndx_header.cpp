// Decoding an NDX header from one block read at the start of the file.
#include "formats/ndx_header.h"

#include <array>

#include "bytes/stored_number.h"
namespace vorn {

NdxHeader ReadNdxHeader(FileReader& file) {
  std::array<std::uint8_t, kNdxHeaderSize> block = ReadStartBlock<kNdxHeaderSize>(file);
  NdxHeader header;
  header.keySize = Uint16At(block, kNdxKeySizeOffset);
  header.keyType = Uint16At(block, kNdxKeyTypeOffset);
  header.unique = IsFlagByteOn(block[kNdxUniqueOffset]);
  header.keyExpression = TextFieldAt(block, kNdxKeyExpressionOffset, kKeyExpressionWidth);
  return header;
}

}  // namespace vorn
