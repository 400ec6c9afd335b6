// One pass over the first records, reading each through the buffer and each character field's bytes only.
#include "formats/stored_text_bytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/record_fields.h"
#include "text/utf8.h"

namespace vorn {
namespace {

// Visual FoxPro's field flag for a memo of bytes, not text.
constexpr std::uint8_t kBinaryFieldFlag = 0x04;

// Whether every byte above ASCII in `text` is part of a UTF-8 sequence, setting `high` when there is one. A
// sequence cut by the text's end counts as one only when `carry` is given (more bytes follow, as a memo's
// next piece), which then keeps its bytes.
bool Utf8Throughout(std::string_view text, bool& high, std::string* carry = nullptr) {
  for (std::size_t i = 0; i < text.size();) {
    // Eight bytes at a time while they are ASCII, as most texts are.
    std::uint64_t word;
    if (text.size() - i >= 8 && (std::memcpy(&word, text.data() + i, 8), (word & 0x8080808080808080ULL) == 0)) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    high = true;
    std::uint32_t codePoint = 0;
    std::size_t length = DecodeUtf8(text.substr(i), codePoint);
    if (length == 0) {
      if (carry != nullptr && IncompleteUtf8Tail(text) == text.size() - i) {
        carry->assign(text.substr(i));
        return true;
      }
      return false;
    }
    i += length;
  }
  if (carry != nullptr) carry->clear();
  return true;
}

}  // namespace

StoredTextBytes ClassifyStoredTexts(FileReader& file, const DbfTable& table, MemoFile* memo, std::uint64_t limit) {
  RecordFields layout = RecordFieldsOf(table);
  std::uint64_t recordLength = table.header.recordLength;
  if (recordLength == 0 || table.recordsStart >= table.fileSize) return StoredTextBytes::Ascii;
  std::uint64_t records = std::min<std::uint64_t>(table.header.recordCount, std::max<std::uint64_t>(limit / recordLength, 1));
  records = std::min(records, (table.fileSize - table.recordsStart) / recordLength);
  std::uint64_t saved = file.position;
  std::uint64_t savedMemo = memo != nullptr ? memo->reader.position : 0;
  std::uint64_t memoBudget = limit;
  std::vector<std::uint8_t> record(recordLength);
  bool sawHigh = false;
  StoredTextBytes result = StoredTextBytes::Ascii;
  SeekTo(file, table.recordsStart);
  for (std::uint64_t n = 0; n < records && result != StoredTextBytes::Other; ++n) {
    ReadBytes(file, record);
    for (const StoredField& field : layout.fields) {
      if (field.offset + field.width > recordLength) continue;
      const FieldDescriptor& descriptor = table.fields[static_cast<std::size_t>(&field - layout.fields.data())];
      if (field.kind == ValueKind::Memo && memo != nullptr && descriptor.type == 'M' &&
          (descriptor.flags & kBinaryFieldFlag) == 0 && memoBudget > 0) {
        std::string_view stored(reinterpret_cast<const char*>(record.data()) + field.offset, field.width);
        std::optional<std::uint64_t> block = MemoBlockOf(stored);
        MemoLookup lookup = block && *block != 0 ? FindMemo(*memo, *block) : MemoLookup{};
        if (!lookup.place) continue;
        std::string carry;
        bool valid = true;
        ForEachMemoPiece(memo->reader, *lookup.place, 4096, [&](std::string_view bytes, bool last) {
          memoBudget -= std::min<std::uint64_t>(memoBudget, bytes.size());
          std::string joined = carry + std::string(bytes);
          valid = Utf8Throughout(joined, sawHigh, last ? nullptr : &carry);
          return valid && memoBudget > 0;
        });
        if (!valid) {
          result = StoredTextBytes::Other;
          break;
        }
        continue;
      }
      if (field.kind != ValueKind::Text) continue;
      std::string_view text(reinterpret_cast<const char*>(record.data()) + field.offset, field.width);
      if (!Utf8Throughout(text, sawHigh)) result = StoredTextBytes::Other;
      if (result == StoredTextBytes::Other) break;
    }
  }
  SeekTo(file, saved);
  if (memo != nullptr) SeekTo(memo->reader, savedMemo);
  if (result == StoredTextBytes::Other) return result;
  return sawHigh ? StoredTextBytes::Utf8 : StoredTextBytes::Ascii;
}

}  // namespace vorn
