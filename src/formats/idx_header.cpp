// Decoding an IDX header from one block at the start of the file. In the compact form the expressions share
// a pool: the key expression first, the FOR expression after it.
#include "formats/idx_header.h"

#include <algorithm>
#include <array>

#include "bytes/stored_number.h"

namespace vorn {

IdxHeader DecodeIdxHeader(std::span<const std::uint8_t> start) {
  IdxHeader header;
  std::uint8_t options = ByteAt(start, kIdxOptionsOffset);
  header.keyLength = Uint16At(start, kIdxKeyLengthOffset);
  header.unique = (options & kIdxUnique) != 0;
  header.compact = (options & kIdxCompact) != 0;
  bool hasFor = (options & kIdxHasFor) != 0;
  if (!header.compact) {
    header.keyExpression = TextFieldAt(start, kIdxKeyExpressionOffset, kIdxExpressionWidth);
    if (hasFor) header.forExpression = TextFieldAt(start, kIdxForExpressionOffset, kIdxExpressionWidth);
    return header;
  }
  header.descending = Uint16At(start, kCompactIdxOrderOffset) == 1;
  std::size_t keyLength = std::min<std::size_t>(Uint16At(start, kCompactIdxKeyLengthOffset), kCompactIdxPoolWidth);
  header.keyExpression = TextFieldAt(start, kCompactIdxPoolOffset, keyLength);
  if (hasFor) {
    std::size_t forLength = std::min<std::size_t>(Uint16At(start, kCompactIdxForLengthOffset),
                                                  kCompactIdxPoolWidth - keyLength);
    header.forExpression = TextFieldAt(start, kCompactIdxPoolOffset + keyLength, forLength);
  }
  return header;
}

IdxHeader ReadIdxHeader(FileReader& file) {
  std::array<std::uint8_t, kCompactIdxHeaderSize> start = ReadStartBlock<kCompactIdxHeaderSize>(file);
  return DecodeIdxHeader(start);
}

}  // namespace vorn
