// A dBASE IV, 5 or 7 production index (MDX): one file holding up to 47 indexes ("tags") of one table.
//
//   off  width  field (file header)              tag table entry (from 544, "tag length" bytes each)
//     0    1    version: 2 (dBASE IV, 5),         0    4    the tag's header, in pages of 512 bytes
//               3 (written for dBASE 7 tables)    4   11    tag name, NUL-terminated
//     4   16    the table's name, NUL-terminated 15    1    key format
//    20    2    pages of 512 bytes in a block    20    1    key type: C, N, D
//    22    2    block size in bytes
//    24    1    production index flag            tag header (a page of its own)
//    25    1    entries in the tag table (48)     0    4    root page
//    26    1    tag length (32)                   8    1    key format: 0x08 descending, 0x40 unique
//    28    2    tags in use                       9    1    key type: C, N, D
//   544         the tag table                    12    2    key length
//                                                23    1    unique
//                                                24  220    key expression, NUL-terminated
//                                               245    1    1 when the tag has a FOR expression
//                                               762  262    FOR expression, NUL-terminated
//
// Sources: the dBASE IV file format notes as the xbase descriptions give them (Erik Bachmann, "Xbase File
// Format Description"), xbase64's "MDX Indices" chapter for the tag header's later fields, and Free
// Pascal's TDbf (dbf_idxfile.pas), which writes and reads these files.
#pragma once

#include <cstdint>
#include <string>

#include "bytes/file_reader.h"

namespace vorn {

constexpr std::size_t kMdxPageSize = 512;
constexpr std::size_t kMdxHeaderSize = 544;
constexpr std::size_t kMdxVersionOffset = 0;
constexpr std::size_t kMdxTableNameOffset = 4;
constexpr std::size_t kMdxTableNameWidth = 16;
constexpr std::size_t kMdxBlockPagesOffset = 20;
constexpr std::size_t kMdxBlockSizeOffset = 22;
constexpr std::size_t kMdxTagLengthOffset = 26;
constexpr std::size_t kMdxTagsInUseOffset = 28;
constexpr std::size_t kMdxTagTableOffset = 544;
constexpr std::size_t kMdxMostTags = 47;
constexpr std::size_t kMdxTagNameOffset = 4;
constexpr std::size_t kMdxTagNameWidth = 11;
constexpr std::size_t kMdxTagKeyTypeOffset = 20;
constexpr std::size_t kMdxTagHeaderSize = 1024;
constexpr std::size_t kMdxKeyFormatOffset = 8;
constexpr std::size_t kMdxKeyTypeOffset = 9;
constexpr std::size_t kMdxKeyLengthOffset = 12;
constexpr std::size_t kMdxUniqueOffset = 23;
constexpr std::size_t kMdxKeyExpressionOffset = 24;
constexpr std::size_t kMdxKeyExpressionWidth = 220;
constexpr std::size_t kMdxHasForOffset = 245;
constexpr std::size_t kMdxForExpressionOffset = 762;
constexpr std::size_t kMdxForExpressionWidth = 262;
constexpr std::uint8_t kMdxDescending = 0x08;
constexpr std::uint8_t kMdxUniqueFormat = 0x40;

struct MdxHeader {
  std::string tableName;
  std::uint16_t blockSize = 0;
  std::uint16_t tagsInUse = 0;
  std::uint8_t tagLength = 0;
};

struct MdxTag {
  std::string name;
  char keyType = ' ';
  std::uint16_t keyLength = 0;
  bool unique = false;
  bool descending = false;
  std::string keyExpression;
  std::string forExpression;
  std::string problem;  // why the tag's header cannot be read; empty when it can
};

// The header's test, for the wider recognition: a known version, a block of whole pages, a tag table of at
// most 47 entries, and the first tag's header (when there is one) inside the file.
bool IsMdxIndex(FileReader& file);

MdxHeader ReadMdxHeader(FileReader& file);
// Tag `number` (from 0) of the tag table, with what its own header says.
MdxTag ReadMdxTag(FileReader& file, const MdxHeader& header, std::size_t number);

}  // namespace vorn
