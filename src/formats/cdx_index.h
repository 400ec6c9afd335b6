// A FoxPro compound index (CDX): one file holding many indexes, each a "tag". The file starts with a compact
// index header like an IDX's, with the compound option set; its B-tree is the tag directory, whose keys are
// the tag names (10 bytes) and whose record numbers are the offsets of each tag's own compact header.
//
// Nodes are 512 bytes:
//   off  width  field (every node)                 off  width  field (leaf nodes)
//     0    2    attributes: 0 interior, 1 root,      12    2    free space
//               2 leaf (3: a root that is a leaf)    14    4    record number mask
//     2    2    number of keys                       18    1    duplicate count mask
//     4    4    left sibling (-1 when none)          19    1    trailing count mask
//     8    4    right sibling (-1 when none)         20    1    bits of the record number
//                                                    21    1    bits of the duplicate count
//   interior nodes, from offset 12, per key:         22    1    bits of the trailing count
//     key (key length bytes), record number (4),     23    1    bytes of one key's entry
//     child node (4)                                 24         the entries; the keys' bytes from the
//                                                               node's end backwards
// A leaf key's entry packs its record number, then how many leading bytes it shares with the key before it
// and how many trailing blanks were left off, in that order from the lowest bit. Each key stores only the
// bytes between the two.
//
// Sources: Microsoft, "Compound Index File Structure (.cdx)" and "Compact Index File Structure (.idx)"
// (Visual FoxPro documentation). Real files differ from the pages in one place: an interior node's record
// number and child pointer are stored most significant byte first, not as the pages describe.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "bytes/file_reader.h"
#include "formats/idx_header.h"

namespace vorn {

constexpr std::size_t kCdxNodeSize = 512;
constexpr std::size_t kCdxNodeKeysOffset = 2;
constexpr std::size_t kCdxNodeRightOffset = 8;
constexpr std::size_t kCdxInteriorEntriesOffset = 12;
constexpr std::size_t kCdxLeafRecordMaskOffset = 14;
constexpr std::size_t kCdxLeafDuplicateMaskOffset = 18;
constexpr std::size_t kCdxLeafTrailMaskOffset = 19;
constexpr std::size_t kCdxLeafRecordBitsOffset = 20;
constexpr std::size_t kCdxLeafDuplicateBitsOffset = 21;
constexpr std::size_t kCdxLeafEntryBytesOffset = 23;
constexpr std::size_t kCdxLeafEntriesOffset = 24;
constexpr std::uint16_t kCdxLeafNode = 0x02;
constexpr std::uint32_t kCdxNoNode = 0xFFFFFFFFu;
// The option FoxPro sets on a candidate index (unique keys, enforced when written); not on Microsoft's pages,
// observed in Visual FoxPro's own files (a primary key's tag).
constexpr std::uint8_t kCdxCandidate = 0x04;

// The compound header's test, for the wider recognition: a compact header with the compound option whose
// tag directory's root is a node inside the file.
bool IsCdxIndex(FileReader& file);

struct CdxTagEntry {
  std::string name;
  std::uint32_t headerOffset = 0;
};

// Walks the tag directory's leaves in key order, one tag at a time, so a directory of any size needs no
// more memory than one node. Every node is read at most once: a directory that loops, or points outside
// the file, ends the walk with a problem to tell.
class CdxDirectoryWalk {
 public:
  explicit CdxDirectoryWalk(FileReader& file);
  std::optional<CdxTagEntry> Next();
  // Why the walk ended before the directory did; empty when it read every leaf.
  const std::string& problem() const { return problem_; }

 private:
  bool LoadNode(std::uint32_t offset);
  bool DescendToFirstLeaf(std::uint32_t root);

  FileReader& file_;
  std::uint16_t keyLength_ = 0;
  std::array<std::uint8_t, kCdxNodeSize> node_{};
  std::uint16_t keysInNode_ = 0;
  std::uint16_t nextKey_ = 0;
  std::size_t keyBytesEnd_ = kCdxNodeSize;
  std::string previousKey_;
  std::uint64_t nodesRead_ = 0;
  std::uint32_t nodeOffset_ = 0;
  // Brent's cycle test along the leaves' sibling chain: a leaf seen again is told at once, before its tags
  // could repeat more than once.
  std::uint32_t savedLeaf_ = 0;
  std::uint64_t stepsSinceSaved_ = 0;
  std::uint64_t stepsToSave_ = 1;
  bool done_ = false;
  std::string problem_;
};

struct CdxTag {
  IdxHeader header;
  bool candidate = false;
  std::string problem;  // why the tag's header cannot be read; empty when it can
};

// The tag's own compact header at `offset`, or a problem when it does not lie inside the file.
CdxTag ReadCdxTag(FileReader& file, std::uint32_t offset);

}  // namespace vorn
