// Numbers stored in table and index headers: one to four bytes, unsigned, least significant byte first, and
// fields at fixed offsets of a block read from a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorn {

// The value of one stored field of one to four bytes.
std::uint32_t BytesToNumber(std::span<const std::uint8_t> bytes);
// A stored value as the reports print it: plain decimal digits, or seven "*" when it has more than seven.
std::string StoredNumberText(std::uint32_t value);

// Fields of a block at fixed offsets; bytes beyond the block read as 0, so a short file decodes to zeros.
std::uint8_t ByteAt(std::span<const std::uint8_t> block, std::size_t offset);
std::span<const std::uint8_t> FieldAt(std::span<const std::uint8_t> block, std::size_t offset, std::size_t width);
std::uint16_t Uint16At(std::span<const std::uint8_t> block, std::size_t offset);
std::uint32_t Uint32At(std::span<const std::uint8_t> block, std::size_t offset);
// The same, most significant byte first, as FoxPro's memo files store them.
std::uint32_t BigEndianUint32At(std::span<const std::uint8_t> block, std::size_t offset, std::size_t width = 4);
// The bytes of a text field up to its first NUL.
std::string TextFieldAt(std::span<const std::uint8_t> block, std::size_t offset, std::size_t width);
// Whether a field holds text as writers store names and expressions: printable characters, the first not a
// blank, ended by a NUL inside the field (so a run of text from some other file never passes).
bool HoldsStoredText(std::span<const std::uint8_t> field);

}  // namespace vorn
