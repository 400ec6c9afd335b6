// The layout of a DBF table as VORN reads it, decoded field by field from named offsets.
//
//   Header (32 bytes at offset 0)            Field descriptor k (32 bytes at offset 32 * k, k from 1)
//   off width field                          off width field
//    0   1   version                          0  11   name, filled out with NUL bytes
//    1   1   updateYear (as stored)          11   1   type letter (C N D M L; anything else is unknown)
//    2   1   updateMonth                     12   4   data address (not read)
//    3   1   updateDay                       16   1   width
//    4   4   recordCount                     17   1   decimals
//    8   2   headerLength (first record)     18  14   reserved (not read)
//   10   2   recordLength (flag included)
//   12  20   reserved
//
// The descriptors end with a byte 0x0D where the next one would begin. Numbers: unsigned, least significant
// byte first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_reader.h"

namespace vorn {

constexpr std::size_t kDbfHeaderSize = 32;
constexpr std::size_t kDbfVersionOffset = 0;
constexpr std::size_t kDbfUpdateYearOffset = 1;
constexpr std::size_t kDbfUpdateMonthOffset = 2;
constexpr std::size_t kDbfUpdateDayOffset = 3;
constexpr std::size_t kDbfRecordCountOffset = 4;
constexpr std::size_t kDbfHeaderLengthOffset = 8;
constexpr std::size_t kDbfRecordLengthOffset = 10;

constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kDescriptorNameOffset = 0;
constexpr std::size_t kDescriptorNameWidth = 11;
constexpr std::size_t kDescriptorTypeOffset = 11;
constexpr std::size_t kDescriptorWidthOffset = 16;
constexpr std::size_t kDescriptorDecimalsOffset = 17;
// A descriptor is read from its name to its decimals.
constexpr std::size_t kDescriptorReadSize = 18;
constexpr std::uint8_t kDescriptorTerminator = 0x0D;
// At most this many descriptors are taken, whatever the file holds.
constexpr std::uint16_t kMaxFieldCount = 1025;

struct DbfHeader {
  std::uint8_t version = 0;
  std::uint8_t updateYear = 0;
  std::uint8_t updateMonth = 0;
  std::uint8_t updateDay = 0;
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 0;
  std::uint16_t fieldCount = 0;  // not stored: the descriptors the walk found
};

struct FieldDescriptor {
  std::string name;
  char type = 0;
  std::uint8_t width = 0;
  std::uint8_t decimals = 0;
};

DbfHeader ReadDbfHeader(FileReader& table);

// The descriptor whose 18 bytes from name to decimals start at the current position; moves past them.
FieldDescriptor ReadFieldDescriptor(FileReader& table);

// Calls `action` for each descriptor, numbered from 1, in file order; answers their count. The walk ends at
// the terminator, at the cap of 1,025, or where a descriptor would no longer lie wholly in the file.
std::uint16_t WalkFieldDescriptors(FileReader& table,
                                   const std::function<void(std::uint16_t, const FieldDescriptor&)>& action);

}  // namespace vorn
