// Reading the table header and walking its descriptors. Bytes past the end of the file read as 0, and the
// walk is bounded by the file, so a damaged table gives a short, finite structure.
#include "table/dbf_layout.h"

#include <array>

#include "format/text.h"
#include "table/stored_number.h"

namespace vorn {

DbfHeader ReadDbfHeader(FileReader& table) {
  std::array<std::uint8_t, kDbfHeaderSize> block{};
  SeekTo(table, 0);
  ReadBytes(table, block);
  DbfHeader header;
  header.version = block[kDbfVersionOffset];
  header.updateYear = block[kDbfUpdateYearOffset];
  header.updateMonth = block[kDbfUpdateMonthOffset];
  header.updateDay = block[kDbfUpdateDayOffset];
  header.recordCount = BytesToNumber(FieldAt(block, kDbfRecordCountOffset, 4));
  header.headerLength = static_cast<std::uint16_t>(BytesToNumber(FieldAt(block, kDbfHeaderLengthOffset, 2)));
  header.recordLength = static_cast<std::uint16_t>(BytesToNumber(FieldAt(block, kDbfRecordLengthOffset, 2)));
  return header;
}

FieldDescriptor ReadFieldDescriptor(FileReader& table) {
  std::array<std::uint8_t, kDescriptorReadSize> block{};
  ReadBytes(table, block);
  FieldDescriptor field;
  std::string_view nameBlock(reinterpret_cast<const char*>(block.data()) + kDescriptorNameOffset,
                             kDescriptorNameWidth);
  field.name = std::string(TextBeforeNul(nameBlock));
  field.type = static_cast<char>(block[kDescriptorTypeOffset]);
  field.width = block[kDescriptorWidthOffset];
  field.decimals = block[kDescriptorDecimalsOffset];
  return field;
}

std::uint16_t WalkFieldDescriptors(FileReader& table,
                                   const std::function<void(std::uint16_t, const FieldDescriptor&)>& action) {
  std::uint16_t count = 0;
  while (count < kMaxFieldCount) {
    std::uint64_t offset = kDescriptorSize * (count + 1u);
    if (offset + kDescriptorReadSize > table.size) break;
    SeekTo(table, offset);
    std::span<const std::uint8_t> first = PeekBytes(table, 1);
    if (first.empty() || first[0] == kDescriptorTerminator) break;
    FieldDescriptor field = ReadFieldDescriptor(table);
    ++count;
    action(count, field);
  }
  return count;
}

}  // namespace vorn
