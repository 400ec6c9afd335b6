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
//
// Later versions, read only by the wider reading:
// - dBASE 7: a header of 68 bytes (the language driver's name at 32, 4 reserved bytes) and descriptors of
//   48 bytes: name 32 bytes at 0, type at 32, width at 33, decimals at 34. Field properties may follow the
//   terminator inside the header length. Source: dbase.com, "Data File Header Structure for the dBASE
//   Version 7 Table File".
// - Visual FoxPro: the 32-byte descriptors carry the field's offset in the record at 12 and its flags at 18
//   (1 system, 2 may be null, 4 binary); a backlink of 263 bytes follows the terminator. Source: Microsoft,
//   "Table File Structure (.dbc, .dbf, .frx, .lbx, .mnx, .pjx, .scx, .vcx)".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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
constexpr std::size_t kDbfTableFlagsOffset = 28;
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
constexpr std::size_t kDescriptorFlagsOffset = 18;

constexpr std::size_t kDbase7HeaderSize = 68;
constexpr std::size_t kDbase7DescriptorSize = 48;
constexpr std::size_t kDbase7NameWidth = 32;
constexpr std::size_t kDbase7TypeOffset = 32;
constexpr std::size_t kDbase7WidthOffset = 33;
constexpr std::size_t kDbase7DecimalsOffset = 34;
constexpr std::size_t kVisualFoxProBacklinkSize = 263;
// A header length is 16 bits: no descriptor of any table lies past this.
constexpr std::size_t kLongestHeader = 65535;

// The two descriptor layouts: 32 bytes after a 32-byte header, or dBASE 7's 48 after a 68-byte one.
enum class DescriptorForm { Dbase, Dbase7 };

struct DescriptorLayout {
  DescriptorForm form;
  std::size_t first;  // offset of the first descriptor
  std::size_t size;   // bytes per descriptor
};
DescriptorLayout LayoutOf(DescriptorForm form);

// The reading of a table: the plain walk, or the wider one that follows the layout the header shows and
// takes every descriptor up to the terminator.
enum class TableReading { Plain, Wide };

struct DbfHeader {
  std::uint8_t version = 0;
  std::uint8_t updateYear = 0;
  std::uint8_t updateMonth = 0;
  std::uint8_t updateDay = 0;
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 0;
  std::uint8_t languageDriver = 0;
  std::uint8_t tableFlags = 0;  // byte 28: the index (and memo, container) the table has, by its family
};

struct FieldDescriptor {
  std::string name;
  char type = 0;
  std::uint8_t width = 0;
  std::uint8_t decimals = 0;
  std::uint8_t flags = 0;  // Visual FoxPro's field flags (wide reading only)
};

struct DbfTable {
  DbfHeader header;
  // In file order, up to the terminator, the cap of 1,025, or the last descriptor that lies wholly in the file.
  // The wide reading has no cap: the 16-bit header length bounds it.
  std::vector<FieldDescriptor> fields;
  DescriptorForm form = DescriptorForm::Dbase;
  std::optional<std::uint64_t> terminatorOffset;  // where the wide walk found the 0x0D
  // The wide walk stopped at the header length without a terminator, the fields before it taking the
  // record length exactly (a writer that ended the descriptors with another byte).
  bool descriptorsEndAtHeaderLength = false;
  // Where the first record begins: the header length, or under the wide reading one byte later when only
  // that fits the file's size and the records (a writer that put 0D 0A after the descriptors and counted
  // only the first).
  std::uint64_t recordsStart = 0;
  std::uint64_t fileSize = 0;
};

DbfTable ReadDbfTable(FileReader& file, TableReading reading = TableReading::Plain);

// The wider table test: a known version byte and a header consistent in itself, whatever its reserved
// bytes hold. `header` is the start of the file, up to the header length. Gives the layout the header shows.
std::optional<DescriptorForm> ConsistentTableForm(std::span<const std::uint8_t> header);

// Whether a header length is one that writers give for descriptors ending at `terminator`: right after
// it, one NUL later (dBASE III+), after the Visual FoxPro backlink, or anywhere after it for dBASE 7, which
// keeps field properties there.
bool HeaderLengthFits(std::uint64_t terminator, DescriptorForm form, std::uint16_t headerLength);

// The start of the file up to its header length (at most what the file holds).
std::vector<std::uint8_t> ReadHeaderBytes(FileReader& file);

// The bytes a field's data takes: a character field stores widths over 255 as width + 256 x decimals.
std::uint32_t DataWidth(const FieldDescriptor& field);
// The bytes a record takes by the table's descriptors, the deletion flag included.
std::uint64_t RecordBytes(const DbfTable& table);

}  // namespace vorn
