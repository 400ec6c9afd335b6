// Byte 28 read by the table's family, and the index header of a shapefile.
#include "formats/table_companions.h"

#include <array>

#include "formats/dbf_versions.h"

namespace vorn {

PromisedIndex PromisedIndexOf(const DbfTable& table) {
  PromisedIndex promised;
  std::uint8_t version = table.header.version;
  if ((table.header.tableFlags & 0x01) == 0) return promised;
  bool foxPro = IsVisualFoxProVersion(version) || version == 0xF5 || version == 0xFB;
  if (foxPro) {
    promised.cdx = true;
  } else if (version == 0x03) {
    promised.either = true;
  } else {
    promised.mdx = true;
  }
  return promised;
}

VisualFoxProFlags VisualFoxProFlagsOf(const DbfTable& table) {
  VisualFoxProFlags flags;
  if (!IsVisualFoxProVersion(table.header.version)) return flags;
  flags.memo = (table.header.tableFlags & 0x02) != 0;
  flags.container = (table.header.tableFlags & 0x04) != 0;
  return flags;
}

std::optional<std::uint64_t> ShapeCountOfShx(FileReader& shx) {
  constexpr std::size_t kHeaderSize = 100;
  std::array<std::uint8_t, 28> start{};
  SeekTo(shx, 0);
  if (ReadBytes(shx, start) != start.size()) return std::nullopt;
  auto bigEndian = [&](std::size_t at) {
    return std::uint32_t{start[at]} << 24 | std::uint32_t{start[at + 1]} << 16 | std::uint32_t{start[at + 2]} << 8 |
           std::uint32_t{start[at + 3]};
  };
  if (bigEndian(0) != 9994) return std::nullopt;
  std::uint64_t bytes = std::uint64_t{bigEndian(24)} * 2;
  if (bytes < kHeaderSize) return std::nullopt;
  return (bytes - kHeaderSize) / 8;
}

}  // namespace vorn
