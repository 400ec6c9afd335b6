// The files a table's header says lie beside it, and what a shapefile's index beside it counts. Byte 28 of
// the header: in FoxPro and Visual FoxPro tables 0x01 says a structural compound index (.cdx) exists, in
// dBASE IV to 7 tables 0x01 says a production index (.mdx) does; version 0x03 is written by both families,
// so there either file keeps the promise. In Visual FoxPro tables 0x02 says the table has a memo field (so a
// memo file beside it) and 0x04 says the table is a database container. A shapefile's .shx holds a header of 100 bytes, its file length
// (in 16-bit words, most significant byte first) at offset 24, then 8 bytes for each shape.
// Sources: Microsoft, "Table File Structure" (Visual FoxPro, byte 28 "Table flags"); dbase.com, "Data File
// Header Structure for the dBASE Version 7 Table File" (byte 28, "Production .mdx flag"); Esri, "ESRI
// Shapefile Technical Description" (1998), the main file header and the index file.
#pragma once

#include <cstdint>
#include <optional>

#include "bytes/file_reader.h"
#include "formats/dbf_table.h"

namespace vorn {

// Which index files the header promises.
struct PromisedIndex {
  bool cdx = false;  // a structural compound index
  bool mdx = false;  // a production index
  bool either = false;  // version 0x03: one of the two is enough
};
PromisedIndex PromisedIndexOf(const DbfTable& table);

// What a Visual FoxPro table's flags say of it; both false for the other versions, whose byte 28 means
// something else or nothing.
struct VisualFoxProFlags {
  bool memo = false;       // 0x02: a memo field, kept in a memo file beside the table
  bool container = false;  // 0x04: the table is a database container (.dbc)
};
VisualFoxProFlags VisualFoxProFlagsOf(const DbfTable& table);

// The shapes an .shx counts; nothing when its header is not a shapefile index's (file code 9994) or its
// length is short of the header.
std::optional<std::uint64_t> ShapeCountOfShx(FileReader& shx);

}  // namespace vorn
