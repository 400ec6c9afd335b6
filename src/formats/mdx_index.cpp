// Reading a production index's header, its tag table and each tag's own header.
#include "formats/mdx_index.h"

#include <array>

#include "bytes/stored_number.h"

namespace vorn {
namespace {

std::array<std::uint8_t, kMdxHeaderSize> ReadFileHeader(FileReader& file) {
  return ReadStartBlock<kMdxHeaderSize>(file);
}

// Entries are `tag length` bytes apart; only the dBASE IV layout's first 21 bytes are read from each, as
// the longer entries some writers use for dBASE 7 begin the same way.
std::array<std::uint8_t, 32> ReadEntry(FileReader& file, const MdxHeader& header, std::size_t number) {
  std::array<std::uint8_t, 32> entry{};
  SeekTo(file, kMdxTagTableOffset + number * header.tagLength);
  ReadBytes(file, entry);
  return entry;
}

bool KnownKeyType(std::uint8_t type) { return type == 'C' || type == 'N' || type == 'D' || type == 'F'; }

}  // namespace

MdxHeader ReadMdxHeader(FileReader& file) {
  std::array<std::uint8_t, kMdxHeaderSize> bytes = ReadFileHeader(file);
  MdxHeader header;
  header.tableName = TextFieldAt(bytes, kMdxTableNameOffset, kMdxTableNameWidth);
  header.blockSize = Uint16At(bytes, kMdxBlockSizeOffset);
  header.tagsInUse = Uint16At(bytes, kMdxTagsInUseOffset);
  header.tagLength = ByteAt(bytes, kMdxTagLengthOffset);
  return header;
}

bool IsMdxIndex(FileReader& file) {
  std::array<std::uint8_t, kMdxHeaderSize> bytes = ReadFileHeader(file);
  std::uint8_t version = ByteAt(bytes, kMdxVersionOffset);
  std::uint16_t pages = Uint16At(bytes, kMdxBlockPagesOffset);
  MdxHeader header = ReadMdxHeader(file);
  if (version != 2 && version != 3) return false;
  if (pages < 1 || pages > 32 || header.blockSize != pages * kMdxPageSize) return false;
  if (header.tagLength < 32 || header.tagsInUse > kMdxMostTags) return false;
  if (file.size < kMdxTagTableOffset + kMdxMostTags * 32) return false;
  if (!HoldsStoredText(FieldAt(bytes, kMdxTableNameOffset, kMdxTableNameWidth))) return false;
  if (header.tagsInUse == 0) return true;
  std::uint64_t first = std::uint64_t{Uint32At(ReadEntry(file, header, 0), 0)} * kMdxPageSize;
  return first >= kMdxTagTableOffset && first + kMdxPageSize <= file.size;
}

MdxTag ReadMdxTag(FileReader& file, const MdxHeader& header, std::size_t number) {
  std::array<std::uint8_t, 32> entry = ReadEntry(file, header, number);
  MdxTag tag;
  tag.name = TextFieldAt(entry, kMdxTagNameOffset, kMdxTagNameWidth);
  std::uint64_t offset = std::uint64_t{Uint32At(entry, 0)} * kMdxPageSize;
  if (offset < kMdxTagTableOffset || offset + kMdxPageSize > file.size) {
    tag.problem = "its header at page " + std::to_string(Uint32At(entry, 0)) + " lies outside the file";
    return tag;
  }
  std::array<std::uint8_t, kMdxTagHeaderSize> bytes{};
  SeekTo(file, offset);
  ReadBytes(file, bytes);
  // The tag's own header names its key type; the tag table's copy is the fallback.
  std::uint8_t type = ByteAt(bytes, kMdxKeyTypeOffset);
  if (!KnownKeyType(type)) type = ByteAt(entry, kMdxTagKeyTypeOffset);
  tag.keyType = KnownKeyType(type) ? static_cast<char>(type) : '?';
  std::uint8_t format = ByteAt(bytes, kMdxKeyFormatOffset);
  tag.keyLength = Uint16At(bytes, kMdxKeyLengthOffset);
  tag.unique = ByteAt(bytes, kMdxUniqueOffset) != 0 || (format & kMdxUniqueFormat) != 0;
  tag.descending = (format & kMdxDescending) != 0;
  tag.keyExpression = TextFieldAt(bytes, kMdxKeyExpressionOffset, kMdxKeyExpressionWidth);
  if (ByteAt(bytes, kMdxHasForOffset) != 0)
    tag.forExpression = TextFieldAt(bytes, kMdxForExpressionOffset, kMdxForExpressionWidth);
  return tag;
}

}  // namespace vorn
