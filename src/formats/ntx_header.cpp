// The unique flag counts as set at either of its two places: real index files hold it at 278, while files
// made for older readers of VORN may hold it at 626.
#include "formats/ntx_header.h"

#include <array>

#include "bytes/stored_number.h"

namespace vorn {

NtxHeader ReadNtxHeader(FileReader& file) {
  std::array<std::uint8_t, kNtxHeaderSize> block{};
  SeekTo(file, 0);
  ReadBytes(file, block);
  NtxHeader header;
  header.version = Uint16At(block, kNtxVersionOffset);
  header.keySize = Uint16At(block, kNtxKeySizeOffset);
  header.decimals = Uint16At(block, kNtxDecimalsOffset);
  header.keyExpression = TextFieldAt(block, kNtxKeyExpressionOffset, kKeyExpressionWidth);
  header.unique = IsFlagByteOn(block[kNtxUniqueOffset]) || IsFlagByteOn(block[kNtxLegacyUniqueOffset]);
  return header;
}

}  // namespace vorn
