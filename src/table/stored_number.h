// Numbers stored in table and index headers: one to four bytes, unsigned, least significant byte first.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorn {

// The value of one stored field of one to four bytes.
std::uint32_t BytesToNumber(std::span<const std::uint8_t> bytes);
// That value as plain decimal digits, or seven "*" when it has more than seven digits.
std::string BytesToText(std::span<const std::uint8_t> bytes);
// The text BytesToText gives for a value already decoded.
std::string StoredNumberText(std::uint32_t value);

// Decoders for fields at fixed offsets of a header block; bytes beyond the block read as 0.
std::uint8_t ByteAt(std::span<const std::uint8_t> block, std::size_t offset);
std::span<const std::uint8_t> FieldAt(std::span<const std::uint8_t> block, std::size_t offset, std::size_t width);

}  // namespace vorn
