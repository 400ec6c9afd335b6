// One row per version byte. Bits 0 to 2 of the byte are the dBASE level, bit 7 a .dbt memo file and bit 3 a
// dBASE IV memo; the FoxPro bytes follow no such rule, so the table lists bytes, not bits.
#include "formats/dbf_versions.h"

#include <algorithm>
#include <array>

namespace vorn {
namespace {

struct VersionRow {
  std::uint8_t version;
  std::string_view note;
};

constexpr std::array<VersionRow, 18> kVersions = {{
    {0x02, "(FoxBASE)"},
    {0x03, "(dBASE III)"},
    {0x04, "(dBASE IV)"},  // or dBASE 7, by its descriptors
    {0x05, "(dBASE 5)"},
    {0x30, "(Visual FoxPro)"},
    {0x31, "(Visual FoxPro)"},  // with an autoincrement field
    {0x32, "(Visual FoxPro)"},  // with a varchar or varbinary field
    {0x43, "(dBASE IV SQL)"},
    {0x63, "(dBASE IV SQL)"},  // a system table
    {0x83, "(dBASE III+ memo)"},
    {0x84, "(dBASE IV memo)"},  // as Perl's XBase writes a dBASE IV table with a .dbt
    {0x8B, "(dBASE IV memo)"},
    {0x8C, "(dBASE 7 memo)"},
    {0x8E, "(dBASE IV SQL)"},  // a table with an SQL table's memo
    {0xCB, "(dBASE IV SQL memo)"},
    {0xE5, "(HiPer-Six memo)"},
    {0xF5, "(FoxPro memo)"},
    {0xFB, "(FoxBASE memo)"},
}};

}  // namespace

std::string_view DbfVersionNote(std::uint8_t version, bool hasDbase7Descriptors) {
  if (hasDbase7Descriptors) return (version & 0x80) != 0 ? "(dBASE 7 memo)" : "(dBASE 7)";
  for (const VersionRow& row : kVersions)
    if (row.version == version) return row.note;
  return {};
}

std::string_view UnknownVersionNote(std::uint8_t version) {
  static constexpr std::string_view kPrefix = "(unknown version 0x";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // One text per byte, made once, so that the note lives as long as the notes of the known versions.
  static const std::array<std::array<char, kPrefix.size() + 3>, 256> notes = [] {
    std::array<std::array<char, kPrefix.size() + 3>, 256> all{};
    for (std::size_t b = 0; b < all.size(); ++b) {
      std::copy(kPrefix.begin(), kPrefix.end(), all[b].begin());
      all[b][kPrefix.size()] = kHex[b >> 4];
      all[b][kPrefix.size() + 1] = kHex[b & 15];
      all[b][kPrefix.size() + 2] = ')';
    }
    return all;
  }();
  return {notes[version].data(), notes[version].size()};
}

bool IsVisualFoxProVersion(std::uint8_t version) { return version >= 0x30 && version <= 0x32; }

}  // namespace vorn
