// One row per version byte. Bits 0 to 2 of the byte are the dBASE level, bit 7 a .dbt memo file and bit 3 a
// dBASE IV memo; the FoxPro bytes follow no such rule, so the table lists bytes, not bits.
#include "formats/dbf_versions.h"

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

bool IsVisualFoxProVersion(std::uint8_t version) { return version >= 0x30 && version <= 0x32; }

}  // namespace vorn
