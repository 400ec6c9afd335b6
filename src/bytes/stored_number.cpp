// Stored numbers are decoded byte by byte, so host byte order never leaks in.
#include "bytes/stored_number.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

namespace vorn {

std::uint32_t BytesToNumber(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  return value;
}

std::string StoredNumberText(std::uint32_t value) { return TrimLeft(NumberText(value, 7)); }

std::uint8_t ByteAt(std::span<const std::uint8_t> block, std::size_t offset) {
  return offset < block.size() ? block[offset] : 0;
}

std::span<const std::uint8_t> FieldAt(std::span<const std::uint8_t> block, std::size_t offset, std::size_t width) {
  if (offset >= block.size()) return {};
  return block.subspan(offset, std::min(width, block.size() - offset));
}

std::uint16_t Uint16At(std::span<const std::uint8_t> block, std::size_t offset) {
  return static_cast<std::uint16_t>(BytesToNumber(FieldAt(block, offset, 2)));
}

std::uint32_t Uint32At(std::span<const std::uint8_t> block, std::size_t offset) {
  return BytesToNumber(FieldAt(block, offset, 4));
}

std::uint32_t BigEndianUint32At(std::span<const std::uint8_t> block, std::size_t offset, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width && i < 4; ++i) value = value << 8 | ByteAt(block, offset + i);
  return value;
}

std::string TextFieldAt(std::span<const std::uint8_t> block, std::size_t offset, std::size_t width) {
  std::span<const std::uint8_t> field = FieldAt(block, offset, width);
  return std::string(TextBeforeNul(std::string_view(reinterpret_cast<const char*>(field.data()), field.size())));
}

bool HoldsStoredText(std::span<const std::uint8_t> field) {
  if (field.empty() || field[0] == 0 || field[0] == ' ') return false;
  for (std::uint8_t byte : field) {
    if (byte == 0) return true;
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return false;
}

}  // namespace vorn
