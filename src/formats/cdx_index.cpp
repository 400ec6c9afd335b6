// Reading a compound index's tag directory: down its leftmost branch to the first leaf, then along the
// leaves' right siblings, unpacking each leaf's keys as its header's masks say.
#include "formats/cdx_index.h"

#include <algorithm>

#include "bytes/stored_number.h"

namespace vorn {
namespace {

// Deeper than any directory a file of 4 GiB could hold; a deeper one loops.
constexpr int kDeepestDirectory = 32;

std::array<std::uint8_t, kCdxNodeSize> ReadNodeAt(FileReader& file, std::uint64_t offset) {
  std::array<std::uint8_t, kCdxNodeSize> node{};
  SeekTo(file, offset);
  ReadBytes(file, node);
  return node;
}

bool NodeInsideFile(const FileReader& file, std::uint64_t offset) {
  return offset >= kCompactIdxHeaderSize && offset % kCdxNodeSize == 0 && offset + kCdxNodeSize <= file.size;
}

std::string TrimmedName(const std::string& key) {
  std::size_t end = key.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string::npos ? std::string() : key.substr(0, end + 1);
}

}  // namespace

bool IsCdxIndex(FileReader& file) {
  std::array<std::uint8_t, kCompactIdxHeaderSize> header = ReadStartBlock<kCompactIdxHeaderSize>(file);
  std::uint8_t options = ByteAt(header, kIdxOptionsOffset);
  std::uint16_t keyLength = Uint16At(header, kIdxKeyLengthOffset);
  std::uint32_t root = Uint32At(header, kIdxRootOffset);
  if ((options & (kIdxCompact | kIdxCompound)) != (kIdxCompact | kIdxCompound)) return false;
  if (keyLength < 1 || keyLength > kIdxLongestKey || Uint16At(header, kCompactIdxOrderOffset) > 1) return false;
  if (!NodeInsideFile(file, root)) return false;
  return Uint16At(ReadNodeAt(file, root), 0) <= 3;
}

CdxDirectoryWalk::CdxDirectoryWalk(FileReader& file) : file_(file) {
  std::array<std::uint8_t, kCompactIdxHeaderSize> header = ReadStartBlock<kCompactIdxHeaderSize>(file);
  keyLength_ = std::min<std::uint16_t>(Uint16At(header, kIdxKeyLengthOffset), kIdxLongestKey);
  if (!DescendToFirstLeaf(Uint32At(header, kIdxRootOffset))) done_ = true;
  savedLeaf_ = nodeOffset_;
}

// Loads one node and checks that its keys' entries fit in it; a node outside the file, or more nodes read
// than the file holds, ends the walk.
bool CdxDirectoryWalk::LoadNode(std::uint32_t offset) {
  if (!NodeInsideFile(file_, offset)) {
    problem_ = "the tag directory points at offset " + std::to_string(offset) + ", outside the file's nodes";
    return false;
  }
  if (++nodesRead_ > file_.size / kCdxNodeSize) {
    problem_ = "the tag directory loops";
    return false;
  }
  node_ = ReadNodeAt(file_, offset);
  nodeOffset_ = offset;
  keysInNode_ = Uint16At(node_, kCdxNodeKeysOffset);
  nextKey_ = 0;
  keyBytesEnd_ = kCdxNodeSize;
  previousKey_.clear();
  return true;
}

bool CdxDirectoryWalk::DescendToFirstLeaf(std::uint32_t root) {
  std::uint32_t offset = root;
  for (int depth = 0; depth < kDeepestDirectory; ++depth) {
    if (!LoadNode(offset)) return false;
    if ((Uint16At(node_, 0) & kCdxLeafNode) != 0) {
      std::size_t entryBytes = ByteAt(node_, kCdxLeafEntryBytesOffset);
      if (keysInNode_ > 0 && (entryBytes < 1 || entryBytes > 8 ||
                              kCdxLeafEntriesOffset + keysInNode_ * entryBytes > kCdxNodeSize)) {
        problem_ = "a leaf of the tag directory holds more keys than fit in it";
        return false;
      }
      return true;
    }
    // An interior node: the first key's child leads to the leftmost leaf.
    if (keysInNode_ == 0 || kCdxInteriorEntriesOffset + keyLength_ + 8u > kCdxNodeSize) {
      problem_ = "an interior node of the tag directory holds no keys";
      return false;
    }
    offset = BigEndianUint32At(node_, kCdxInteriorEntriesOffset + keyLength_ + 4);
  }
  problem_ = "the tag directory loops";
  return false;
}

std::optional<CdxTagEntry> CdxDirectoryWalk::Next() {
  while (!done_ && nextKey_ >= keysInNode_) {
    std::uint32_t right = Uint32At(node_, kCdxNodeRightOffset);
    if (right == kCdxNoNode || right == 0) {
      done_ = true;
    } else if (right == savedLeaf_) {
      problem_ = "the tag directory loops";
      done_ = true;
    } else if (!DescendToFirstLeaf(right)) {
      done_ = true;
    } else if (++stepsSinceSaved_ == stepsToSave_) {
      savedLeaf_ = nodeOffset_;
      stepsSinceSaved_ = 0;
      stepsToSave_ *= 2;
    }
  }
  if (done_) return std::nullopt;
  std::size_t entryBytes = ByteAt(node_, kCdxLeafEntryBytesOffset);
  std::uint64_t entry = 0;
  for (std::size_t i = 0; i < entryBytes; ++i)
    entry |= std::uint64_t{ByteAt(node_, kCdxLeafEntriesOffset + nextKey_ * entryBytes + i)} << (8 * i);
  unsigned recordBits = ByteAt(node_, kCdxLeafRecordBitsOffset);
  unsigned duplicateBits = ByteAt(node_, kCdxLeafDuplicateBitsOffset);
  if (recordBits + duplicateBits >= 64) {
    problem_ = "a leaf of the tag directory packs its keys in more than 64 bits";
    done_ = true;
    return std::nullopt;
  }
  std::uint32_t record = static_cast<std::uint32_t>(entry & Uint32At(node_, kCdxLeafRecordMaskOffset));
  std::size_t duplicates = (entry >> recordBits) & ByteAt(node_, kCdxLeafDuplicateMaskOffset);
  std::size_t trail = (entry >> (recordBits + duplicateBits)) & ByteAt(node_, kCdxLeafTrailMaskOffset);
  std::size_t entriesEnd = kCdxLeafEntriesOffset + keysInNode_ * entryBytes;
  if (duplicates > previousKey_.size() || duplicates + trail > keyLength_ ||
      keyLength_ - duplicates - trail > keyBytesEnd_ - entriesEnd) {
    problem_ = "a key of the tag directory does not fit its leaf";
    done_ = true;
    return std::nullopt;
  }
  std::size_t stored = keyLength_ - duplicates - trail;
  keyBytesEnd_ -= stored;
  std::string key = previousKey_.substr(0, duplicates);
  key.append(reinterpret_cast<const char*>(node_.data()) + keyBytesEnd_, stored);
  key.append(trail, ' ');
  previousKey_ = key;
  ++nextKey_;
  return CdxTagEntry{TrimmedName(key), record};
}

CdxTag ReadCdxTag(FileReader& file, std::uint32_t offset) {
  CdxTag tag;
  if (std::uint64_t{offset} + kCompactIdxHeaderSize > file.size) {
    tag.problem = "its header at offset " + std::to_string(offset) + " lies outside the file";
    return tag;
  }
  std::array<std::uint8_t, kCompactIdxHeaderSize> header{};
  SeekTo(file, offset);
  ReadBytes(file, header);
  tag.header = DecodeIdxHeader(header);
  tag.candidate = (ByteAt(header, kIdxOptionsOffset) & kCdxCandidate) != 0;
  return tag;
}

}  // namespace vorn
