// Decoding the table header and its descriptors. Bytes past the end of the file read as 0, and the walk is
// bounded by the file, so a damaged table gives a short, finite structure.
#include "formats/dbf_table.h"

#include <algorithm>
#include <array>

#include "bytes/stored_number.h"
#include "formats/dbf_versions.h"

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
  header.tableFlags = block[kDbfTableFlagsOffset];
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

// One descriptor of either layout, from its bytes (zeros past their end).
FieldDescriptor DecodeDescriptor(std::span<const std::uint8_t> bytes, DescriptorForm form) {
  FieldDescriptor field;
  if (form == DescriptorForm::Dbase7) {
    field.name = TextFieldAt(bytes, 0, kDbase7NameWidth);
    field.type = static_cast<char>(ByteAt(bytes, kDbase7TypeOffset));
    field.width = ByteAt(bytes, kDbase7WidthOffset);
    field.decimals = ByteAt(bytes, kDbase7DecimalsOffset);
  } else {
    field.name = TextFieldAt(bytes, kDescriptorNameOffset, kDescriptorNameWidth);
    field.type = static_cast<char>(ByteAt(bytes, kDescriptorTypeOffset));
    field.width = ByteAt(bytes, kDescriptorWidthOffset);
    field.decimals = ByteAt(bytes, kDescriptorDecimalsOffset);
    field.flags = ByteAt(bytes, kDescriptorFlagsOffset);
  }
  return field;
}

// Type letters are ASCII letters or digits (Visual FoxPro's system field is "0"), or "+" and "@".
bool IsTypeByte(std::uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         byte == '+' || byte == '@';
}

// A name that fills its whole block, as some writers leave an 11-character name: printable ASCII throughout,
// not beginning with a blank.
bool FillsNameBlock(std::span<const std::uint8_t> name) {
  return !name.empty() && name[0] != ' ' &&
         std::all_of(name.begin(), name.end(), [](std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F; });
}

// The terminator's offset when the descriptors of `form` in `header` are all as a writer leaves them, end
// inside it, and fit the record length. A header that needs leniency (a version byte no known writer uses,
// a name without its NUL) must also have the header length its descriptors give, which text never has.
std::optional<std::uint64_t> ConsistentTerminator(std::span<const std::uint8_t> header, DescriptorForm form) {
  DescriptorLayout layout = LayoutOf(form);
  std::uint64_t recordBytes = 1;  // the deletion flag
  std::size_t fields = 0;
  bool lenient = DbfVersionNote(ByteAt(header, kDbfVersionOffset), form == DescriptorForm::Dbase7).empty();
  for (std::size_t at = layout.first; at < header.size(); at += layout.size) {
    if (header[at] == kDescriptorTerminator) {
      std::uint16_t recordLength = Uint16At(header, kDbfRecordLengthOffset);
      bool fits = fields == 0 ? recordLength == 1 : recordBytes <= recordLength;
      if (lenient && !HeaderLengthFits(at, form, Uint16At(header, kDbfHeaderLengthOffset))) fits = false;
      return fits ? std::optional<std::uint64_t>(at) : std::nullopt;
    }
    if (at + layout.size > header.size()) return std::nullopt;
    std::span<const std::uint8_t> bytes = header.subspan(at, layout.size);
    std::size_t nameWidth = form == DescriptorForm::Dbase7 ? kDbase7NameWidth : kDescriptorNameWidth;
    FieldDescriptor field = DecodeDescriptor(bytes, form);
    bool named = HoldsStoredText(bytes.first(nameWidth));
    if (!named && FillsNameBlock(bytes.first(nameWidth))) named = lenient = true;
    if (!named || !IsTypeByte(static_cast<std::uint8_t>(field.type))) return std::nullopt;
    recordBytes += DataWidth(field);
    ++fields;
  }
  return std::nullopt;
}

// Whether `recordCount` records of `recordLength` bytes from `start` fill the file to its end, with or
// without the end-of-file mark (0x1A) after them.
bool RecordsFillFile(FileReader& file, std::uint64_t start, const DbfHeader& header) {
  std::uint64_t records = static_cast<std::uint64_t>(header.recordCount) * header.recordLength;
  if (start > file.size) return false;
  std::uint64_t held = file.size - start;
  if (held == records) return true;
  if (held != records + 1) return false;
  SeekTo(file, file.size - 1);
  std::span<const std::uint8_t> last = PeekBytes(file, 1);
  return !last.empty() && last[0] == 0x1A;
}

}  // namespace

bool HeaderLengthFits(std::uint64_t terminator, DescriptorForm form, std::uint16_t headerLength) {
  if (form == DescriptorForm::Dbase7) return headerLength >= terminator + 1;
  return headerLength == terminator + 1 || headerLength == terminator + 2 ||
         headerLength == terminator + 1 + kVisualFoxProBacklinkSize;
}

DescriptorLayout LayoutOf(DescriptorForm form) {
  if (form == DescriptorForm::Dbase7) return {form, kDbase7HeaderSize, kDbase7DescriptorSize};
  return {form, kDbfHeaderSize, kDescriptorSize};
}

std::optional<DescriptorForm> ConsistentTableForm(std::span<const std::uint8_t> header) {
  std::uint8_t version = ByteAt(header, kDbfVersionOffset);
  std::uint16_t headerLength = Uint16At(header, kDbfHeaderLengthOffset);
  std::optional<std::uint64_t> dbase = ConsistentTerminator(header, DescriptorForm::Dbase);
  // dBASE 7 writes a level of 4 in the low bits of its version byte.
  std::optional<std::uint64_t> dbase7 =
      (version & 0x07) == 4 ? ConsistentTerminator(header, DescriptorForm::Dbase7) : std::nullopt;
  if (dbase && dbase7) {
    // Both walks hold: the header length decides, and where it fits both, the version byte.
    bool dbaseFits = HeaderLengthFits(*dbase, DescriptorForm::Dbase, headerLength);
    bool dbase7Fits = HeaderLengthFits(*dbase7, DescriptorForm::Dbase7, headerLength);
    if (dbaseFits != dbase7Fits) return dbaseFits ? DescriptorForm::Dbase : DescriptorForm::Dbase7;
    return DescriptorForm::Dbase7;
  }
  if (dbase7) return DescriptorForm::Dbase7;
  if (dbase) return DescriptorForm::Dbase;
  return std::nullopt;
}

std::vector<std::uint8_t> ReadHeaderBytes(FileReader& file) {
  std::array<std::uint8_t, kDbfHeaderSize> start = ReadStartBlock<kDbfHeaderSize>(file);
  std::uint64_t length = std::min<std::uint64_t>(Uint16At(start, kDbfHeaderLengthOffset), file.size);
  std::vector<std::uint8_t> header(static_cast<std::size_t>(length));
  SeekTo(file, 0);
  ReadBytes(file, header);
  return header;
}

DbfTable ReadDbfTable(FileReader& file, TableReading reading) {
  DbfTable table;
  table.header = ReadDbfHeader(file);
  table.fileSize = file.size;
  table.recordsStart = table.header.headerLength;
  if (reading == TableReading::Wide) {
    table.form = ConsistentTableForm(ReadHeaderBytes(file)).value_or(DescriptorForm::Dbase);
    DescriptorLayout layout = LayoutOf(table.form);
    std::vector<std::uint8_t> bytes(layout.size);
    std::uint64_t recordBytes = 1;  // the deletion flag and the fields so far
    // Up to the terminator, bounded by the file and by the longest header there can be.
    for (std::uint64_t at = layout.first;; at += layout.size) {
      // No terminator up to the header length: when the fields so far take the record length exactly, the
      // descriptors end here, and what follows is records, not more descriptors.
      if (at + 1 >= table.header.headerLength && !table.fields.empty() && recordBytes == table.header.recordLength) {
        SeekTo(file, at);
        std::span<const std::uint8_t> next = PeekBytes(file, 1);
        if (next.empty() || next[0] != kDescriptorTerminator) {
          table.descriptorsEndAtHeaderLength = true;
          break;
        }
      }
      if (at + layout.size > std::min<std::uint64_t>(file.size, kLongestHeader + 1)) break;
      SeekTo(file, at);
      ReadBytes(file, bytes);
      if (bytes[0] == kDescriptorTerminator) {
        table.terminatorOffset = at;
        break;
      }
      table.fields.push_back(DecodeDescriptor(bytes, table.form));
      recordBytes += DataWidth(table.fields.back());
    }
    // A terminator in the last bytes of the file, too few for a whole descriptor.
    if (!table.terminatorOffset && !table.descriptorsEndAtHeaderLength) {
      std::uint64_t next = layout.first + layout.size * table.fields.size();
      SeekTo(file, next);
      std::span<const std::uint8_t> last = PeekBytes(file, 1);
      if (!last.empty() && last[0] == kDescriptorTerminator) table.terminatorOffset = next;
    }
    if (table.header.recordCount > 0 && table.header.recordLength > 0 &&
        !RecordsFillFile(file, table.header.headerLength, table.header) &&
        RecordsFillFile(file, table.header.headerLength + 1u, table.header))
      table.recordsStart = table.header.headerLength + 1u;
    return table;
  }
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

std::uint64_t RecordBytes(const DbfTable& table) {
  std::uint64_t bytes = 1;  // the deletion flag
  for (const FieldDescriptor& field : table.fields) bytes += DataWidth(field);
  return bytes;
}

}  // namespace vorn
