// Decoding the table header and its descriptors. Bytes past the end of the file read as 0, and the walk is
// bounded by the file, so a damaged table gives a short, finite structure.
#include "formats/dbf_table.h"

#include <array>

#include "bytes/stored_number.h"

namespace vorn {
namespace {

DbfHeader ReadDbfHeader(FileReader& file) {
  std::array<std::uint8_t, kDbfHeaderSize> block = ReadStartBlock<kDbfHeaderSize>(file);
  DbfHeader header;
  header.version = block[kDbfVersionOffset];
  header.updateYear = block[kDbfUpdateYearOffset];
  header.updateMonth = block[kDbfUpdateMonthOffset];
  header.updateDay = block[kDbfUpdateDayOffset];
  header.recordCount = Uint32At(block, kDbfRecordCountOffset);
  header.headerLength = Uint16At(block, kDbfHeaderLengthOffset);
  header.recordLength = Uint16At(block, kDbfRecordLengthOffset);
  header.languageDriver = block[kDbfLanguageDriverOffset];
  return header;
}

FieldDescriptor ReadFieldDescriptor(FileReader& file) {
  std::array<std::uint8_t, kDescriptorReadSize> block{};
  ReadBytes(file, block);
  FieldDescriptor field;
  field.name = TextFieldAt(block, kDescriptorNameOffset, kDescriptorNameWidth);
  field.type = static_cast<char>(block[kDescriptorTypeOffset]);
  field.width = block[kDescriptorWidthOffset];
  field.decimals = block[kDescriptorDecimalsOffset];
  return field;
}

}  // namespace

DbfTable ReadDbfTable(FileReader& file) {
  DbfTable table;
  table.header = ReadDbfHeader(file);
  while (table.fields.size() < kMaxFieldCount) {
    std::uint64_t offset = kDescriptorSize * (table.fields.size() + 1);
    if (offset + kDescriptorReadSize > file.size) break;
    SeekTo(file, offset);
    std::span<const std::uint8_t> first = PeekBytes(file, 1);
    if (first.empty() || first[0] == kDescriptorTerminator) break;
    table.fields.push_back(ReadFieldDescriptor(file));
  }
  return table;
}

std::uint32_t DataWidth(const FieldDescriptor& field) {
  return field.type == 'C' ? field.width + 256u * field.decimals : field.width;
}

}  // namespace vorn
