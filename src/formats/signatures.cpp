// Signature tests: fields a writer always fills must be present, a few reserved bytes must be zero, and an
// NTX index must carry its signature byte. Offsets are the named ones of each layout.
#include "formats/signatures.h"

#include "bytes/stored_number.h"
#include "formats/dbf_table.h"
#include "formats/idx_header.h"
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

// NDX: blocks of 512 bytes; the root block and the count of blocks lie in the file, the key is of a length
// a block can hold, and the expression is stored text ending inside the header block (xbase64 writes
// expressions of more than 256 characters).
bool IsLaterNdxIndex(std::span<const std::uint8_t> b, std::uint64_t fileSize) {
  constexpr std::uint64_t kNdxBlock = 512;
  std::uint32_t root = Uint32At(b, kNdxRootBlockOffset);
  std::uint32_t blocks = Uint32At(b, kNdxBlockCountOffset);
  std::uint16_t keySize = Uint16At(b, kNdxKeySizeOffset);
  std::uint16_t keyType = Uint16At(b, kNdxKeyTypeOffset);
  std::uint8_t unique = ByteAt(b, kNdxUniqueOffset);
  return fileSize >= 2 * kNdxBlock && root >= 1 && root < blocks && blocks * kNdxBlock <= fileSize &&
         keySize >= 1 && keySize <= 100 && Uint16At(b, kNdxKeysPerBlockOffset) >= 1 && keyType <= 1 && unique <= 1 &&
         ByteAt(b, kNdxBeforeUniqueOffset) == 0 &&
         HoldsStoredText(FieldAt(b, kNdxKeyExpressionOffset, kNdxBlock - kNdxKeyExpressionOffset));
}

// IDX: the root and the free list are nodes of 512 bytes inside the file, only the known option bits are
// set (a compound header is a CDX), the key is of a length an IDX allows, and the key expression is text.
bool IsIdxIndex(std::span<const std::uint8_t> b, std::uint64_t fileSize) {
  std::uint8_t options = ByteAt(b, kIdxOptionsOffset);
  bool compact = (options & kIdxCompact) != 0;
  std::uint64_t headerSize = compact ? kCompactIdxHeaderSize : kIdxHeaderSize;
  std::uint32_t root = Uint32At(b, kIdxRootOffset);
  std::uint32_t freeList = Uint32At(b, kIdxFreeListOffset);
  std::uint16_t keyLength = Uint16At(b, kIdxKeyLengthOffset);
  if (fileSize < headerSize + kIdxNodeSize) return false;
  if ((options & ~(kIdxUnique | kIdxHasFor | kIdxCompact)) != 0) return false;
  if (root % kIdxNodeSize != 0 || root < headerSize || root >= fileSize) return false;
  if (freeList != 0xFFFFFFFFu && freeList != 0 && (freeList % kIdxNodeSize != 0 || freeList >= fileSize)) return false;
  if (keyLength < 1 || keyLength > kIdxLongestKey) return false;
  if (!compact) {
    std::uint32_t end = Uint32At(b, kIdxEndOfFileOffset);
    return end % kIdxNodeSize == 0 && end <= fileSize && end > root &&
           HoldsStoredText(FieldAt(b, kIdxKeyExpressionOffset, kIdxExpressionWidth));
  }
  std::uint16_t keyPool = Uint16At(b, kCompactIdxKeyLengthOffset);
  return keyPool >= 1 && keyPool <= kCompactIdxPoolWidth && Uint16At(b, kCompactIdxOrderOffset) <= 1 &&
         HoldsStoredText(FieldAt(b, kCompactIdxPoolOffset, kCompactIdxPoolWidth));
}

}  // namespace vorn
