// Signature tests: fields a writer always fills must be present, a few reserved bytes must be zero, and an
// NTX index must carry its signature byte. Offsets are the named ones of each layout.
#include "formats/signatures.h"

#include "bytes/stored_number.h"
#include "formats/dbf_table.h"
#include "formats/ndx_header.h"
#include "formats/ntx_header.h"

namespace vorn {
namespace {

bool IsBlankByte(std::uint8_t byte) { return byte == 0 || byte == '\t' || byte == ' '; }

// Blank text: only tabs and spaces before the first NUL (or in the whole run when it holds none).
bool HoldsBlankText(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    if (byte == 0) return true;
    if (byte != '\t' && byte != ' ') return false;
  }
  return true;
}

// The first field descriptor follows the header.
constexpr std::size_t kFirst = kDescriptorSize;

}  // namespace

bool IsDbfTable(std::span<const std::uint8_t> b) {
  std::uint8_t version = ByteAt(b, kDbfVersionOffset);
  return !IsBlankByte(version) && version < 100 && Uint16At(b, kDbfRecordLengthOffset) != 0 &&
         ByteAt(b, kDbfFirstReservedOffset) == 0 && ByteAt(b, kDbfLastReservedOffset) == 0 &&
         !HoldsBlankText(FieldAt(b, kFirst + kDescriptorNameOffset, kDescriptorNameWidth)) &&
         !IsBlankByte(ByteAt(b, kFirst + kDescriptorTypeOffset)) && ByteAt(b, kFirst + kDescriptorAddressOffset) == 0 &&
         ByteAt(b, kFirst + kDescriptorWidthOffset) != 0 && ByteAt(b, kFirst + kDescriptorFirstReservedOffset) == 0 &&
         ByteAt(b, kFirst + kDescriptorLastReservedOffset) == 0;
}

bool IsNtxIndex(std::span<const std::uint8_t> b) {
  std::uint8_t unique = ByteAt(b, kNtxLegacyUniqueOffset);
  return ByteAt(b, kNtxSignatureOffset) == kNtxSignature && Uint16At(b, kNtxItemSizeOffset) != 0 &&
         !HoldsBlankText(FieldAt(b, kNtxKeyExpressionOffset, 5)) && (unique == 0 || unique == 1) &&
         ByteAt(b, kNtxAfterLegacyUniqueOffset) == 0;
}

bool IsNdxIndex(std::span<const std::uint8_t> b) {
  return ByteAt(b, kNdxReservedOffset) == 0 && ByteAt(b, kNdxBeforeUniqueOffset) == 0 &&
         ByteAt(b, kNdxKeyExpressionOffset) != 0;
}

}  // namespace vorn
