// One pass over the first records, reading each through the buffer and each character field's bytes only.
#include "formats/stored_text_bytes.h"

#include <algorithm>
#include <vector>

#include "formats/record_fields.h"
#include "text/utf8.h"

namespace vorn {

StoredTextBytes ClassifyStoredTexts(FileReader& file, const DbfTable& table, std::uint64_t limit) {
  RecordFields layout = RecordFieldsOf(table);
  std::uint64_t recordLength = table.header.recordLength;
  if (recordLength == 0 || table.recordsStart >= table.fileSize) return StoredTextBytes::Ascii;
  std::uint64_t records = std::min<std::uint64_t>(table.header.recordCount, std::max<std::uint64_t>(limit / recordLength, 1));
  records = std::min(records, (table.fileSize - table.recordsStart) / recordLength);
  std::uint64_t saved = file.position;
  std::vector<std::uint8_t> record(recordLength);
  bool sawHigh = false;
  StoredTextBytes result = StoredTextBytes::Ascii;
  SeekTo(file, table.recordsStart);
  for (std::uint64_t n = 0; n < records && result != StoredTextBytes::Other; ++n) {
    ReadBytes(file, record);
    for (const StoredField& field : layout.fields) {
      if (field.kind != ValueKind::Text || field.offset + field.width > recordLength) continue;
      std::string_view text(reinterpret_cast<const char*>(record.data()) + field.offset, field.width);
      for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
          ++i;
          continue;
        }
        sawHigh = true;
        std::uint32_t codePoint = 0;
        std::size_t length = DecodeUtf8(text.substr(i), codePoint);
        if (length == 0) {
          result = StoredTextBytes::Other;
          break;
        }
        i += length;
      }
      if (result == StoredTextBytes::Other) break;
    }
  }
  SeekTo(file, saved);
  if (result == StoredTextBytes::Other) return result;
  return sawHigh ? StoredTextBytes::Utf8 : StoredTextBytes::Ascii;
}

}  // namespace vorn
