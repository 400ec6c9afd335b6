// The header of a FoxPro IDX index, compact or not, decoded to numbers and texts.
//
//   off  width  field (both forms)             off  width  field (compact form only)
//     0    4    root node (a multiple of 512)   502    2    order: 0 ascending, 1 descending
//     4    4    free node list (-1 when empty)  506    2    FOR expression's length in the pool
//     8    4    end of file (plain form)        510    2    key expression's length in the pool
//    12    2    keyLength                       512  512    the pool: key expression, then FOR expression
//    14    1    options: 1 unique, 8 FOR clause, 32 compact, 64 compound (a CDX, not an IDX)
//    15    1    signature
//    16  220    key expression (plain form), NUL-terminated
//   236  220    FOR expression (plain form), NUL-terminated
//
// Sources: Microsoft, "Index File Structure (.idx)" and "Compact Index File Structure (.idx)" (Visual
// FoxPro documentation).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "bytes/file_reader.h"

namespace vorn {

constexpr std::size_t kIdxNodeSize = 512;
constexpr std::size_t kIdxHeaderSize = 512;
constexpr std::size_t kCompactIdxHeaderSize = 1024;
constexpr std::size_t kIdxRootOffset = 0;
constexpr std::size_t kIdxFreeListOffset = 4;
constexpr std::size_t kIdxEndOfFileOffset = 8;
constexpr std::size_t kIdxKeyLengthOffset = 12;
constexpr std::size_t kIdxOptionsOffset = 14;
constexpr std::size_t kIdxKeyExpressionOffset = 16;
constexpr std::size_t kIdxForExpressionOffset = 236;
constexpr std::size_t kIdxExpressionWidth = 220;
constexpr std::size_t kCompactIdxOrderOffset = 502;
constexpr std::size_t kCompactIdxForLengthOffset = 506;
constexpr std::size_t kCompactIdxKeyLengthOffset = 510;
constexpr std::size_t kCompactIdxPoolOffset = 512;
constexpr std::size_t kCompactIdxPoolWidth = 512;

constexpr std::uint8_t kIdxUnique = 0x01;
constexpr std::uint8_t kIdxHasFor = 0x08;
constexpr std::uint8_t kIdxCompact = 0x20;
constexpr std::uint8_t kIdxCompound = 0x40;
// The longest key either form allows.
constexpr std::uint16_t kIdxLongestKey = 240;

struct IdxHeader {
  std::uint16_t keyLength = 0;
  bool unique = false;
  bool compact = false;
  bool descending = false;
  std::string keyExpression;
  std::string forExpression;  // empty when the index has no FOR clause
};

// `start` is the file's first kCompactIdxHeaderSize bytes (zeros past its end).
IdxHeader DecodeIdxHeader(std::span<const std::uint8_t> start);
IdxHeader ReadIdxHeader(FileReader& file);

}  // namespace vorn
