// The table version bytes of the dBASE family that the wider recognition knows, and how the listing names
// each. Sources: the dBASE 7 file format (dbase.com Knowledge Base, "db7_file_fmt"), the Visual FoxPro
// "Table File Structure (.dbc, .dbf, .frx, .lbx, .mnx, .pjx, .scx, .vcx)" page, and the list that dbfread
// keeps in dbversions.py.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

// The listing note of a version ("(dBASE III+ memo)"); empty for a byte that no known writer uses.
std::string_view DbfVersionNote(std::uint8_t version, bool hasDbase7Descriptors);

// The listing note of a byte that no known writer uses: "(unknown version 0x00)".
std::string_view UnknownVersionNote(std::uint8_t version);

// Visual FoxPro tables: B is a double there, and a backlink of 263 bytes follows the descriptors.
bool IsVisualFoxProVersion(std::uint8_t version);

}  // namespace vorn
