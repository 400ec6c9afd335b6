// The layout of a DBF table, decoded once per file into a DbfTable: the header and every field descriptor.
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
//   12  20   reserved; byte 29 is the language driver (the code page)
//
// The descriptors end with a byte 0x0D where the next one would begin. Numbers: unsigned, least significant
// byte first. Source: https://www.clicketyclick.dk/databases/xbase/format/dbf.html (dBASE III PLUS).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bytes/file_reader.h"

namespace vorn {

constexpr std::size_t kDbfHeaderSize = 32;
constexpr std::size_t kDbfVersionOffset = 0;
constexpr std::size_t kDbfUpdateYearOffset = 1;
constexpr std::size_t kDbfUpdateMonthOffset = 2;
constexpr std::size_t kDbfUpdateDayOffset = 3;
constexpr std::size_t kDbfRecordCountOffset = 4;
constexpr std::size_t kDbfHeaderLengthOffset = 8;
constexpr std::size_t kDbfRecordLengthOffset = 10;
constexpr std::size_t kDbfFirstReservedOffset = 12;
constexpr std::size_t kDbfLanguageDriverOffset = 29;
constexpr std::size_t kDbfLastReservedOffset = 31;

constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kDescriptorNameOffset = 0;
constexpr std::size_t kDescriptorNameWidth = 11;
constexpr std::size_t kDescriptorTypeOffset = 11;
constexpr std::size_t kDescriptorAddressOffset = 12;
constexpr std::size_t kDescriptorWidthOffset = 16;
constexpr std::size_t kDescriptorDecimalsOffset = 17;
constexpr std::size_t kDescriptorFirstReservedOffset = 18;
constexpr std::size_t kDescriptorLastReservedOffset = 31;
// A descriptor is read from its name to its decimals.
constexpr std::size_t kDescriptorReadSize = 18;
constexpr std::uint8_t kDescriptorTerminator = 0x0D;
// At most this many descriptors are taken, whatever the file holds.
constexpr std::size_t kMaxFieldCount = 1025;

struct DbfHeader {
  std::uint8_t version = 0;
  std::uint8_t updateYear = 0;
  std::uint8_t updateMonth = 0;
  std::uint8_t updateDay = 0;
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 0;
  std::uint8_t languageDriver = 0;
};

struct FieldDescriptor {
  std::string name;
  char type = 0;
  std::uint8_t width = 0;
  std::uint8_t decimals = 0;
};

struct DbfTable {
  DbfHeader header;
  // In file order, up to the terminator, the cap of 1,025, or the last descriptor that lies wholly in the file.
  std::vector<FieldDescriptor> fields;
};

DbfTable ReadDbfTable(FileReader& file);

// The bytes a field's data takes: a character field stores widths over 255 as width + 256 x decimals.
std::uint32_t DataWidth(const FieldDescriptor& field);

}  // namespace vorn
