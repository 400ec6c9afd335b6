// The unique flag is read at both places it can be found: 278, where index writers keep it, and 626, the byte
// the signature test checks. Either one set counts.
#include "formats/ntx_header.h"

#include <array>

#include "bytes/stored_number.h"

namespace vorn {

NtxHeader ReadNtxHeader(FileReader& file) {
  std::array<std::uint8_t, kNtxHeaderSize> block = ReadStartBlock<kNtxHeaderSize>(file);
  NtxHeader header;
  header.version = Uint16At(block, kNtxVersionOffset);
  header.keySize = Uint16At(block, kNtxKeySizeOffset);
  header.decimals = Uint16At(block, kNtxDecimalsOffset);
  header.keyExpression = TextFieldAt(block, kNtxKeyExpressionOffset, kKeyExpressionWidth);
  header.unique = IsFlagByteOn(block[kNtxUniqueOffset]) || IsFlagByteOn(block[kNtxLegacyUniqueOffset]);
  return header;
}

}  // namespace vorn
