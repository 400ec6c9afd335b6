// Stored numbers are decoded byte by byte, so host byte order never leaks in.
#include "table/stored_number.h"

#include <algorithm>

#include "format/text.h"

namespace vorn {

std::uint32_t BytesToNumber(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return value;
}

std::string StoredNumberText(std::uint32_t value) { return TrimLeft(NumberText(value, 7)); }

std::string BytesToText(std::span<const std::uint8_t> bytes) { return StoredNumberText(BytesToNumber(bytes)); }

std::uint8_t ByteAt(std::span<const std::uint8_t> block, std::size_t offset) {
  return offset < block.size() ? block[offset] : 0;
}

std::span<const std::uint8_t> FieldAt(std::span<const std::uint8_t> block, std::size_t offset, std::size_t width) {
  if (offset >= block.size()) return {};
  return block.subspan(offset, std::min(width, block.size() - offset));
}

}  // namespace vorn
