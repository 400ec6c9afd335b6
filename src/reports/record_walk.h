// The records of a table, one after the other, as the exports and the table check read them: each record the
// header counts and the file begins, its fields' bytes from the read buffer (a record wider than the buffer,
// or cut short by the end of the file, field by field, zeros where the file ends). Memory stays the same
// for any table.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bytes/file_reader.h"
#include "formats/dbf_table.h"

namespace vorn {

// What the records' bytes held against what the header counts.
struct RecordsHeld {
  std::uint64_t whole = 0;  // records the file holds whole
  bool partOfOne = false;   // and the start of one more
};

// The records the file holds against what the header counts, and how many of them a walk reads: those the
// header counts that begin inside the file. The end-of-file mark (0x1A) after the last whole record is no
// record, though it begins one.
struct RecordSpan {
  RecordsHeld held;
  std::uint64_t count = 0;
};
inline RecordSpan SpanOfRecords(FileReader& records, const DbfTable& table) {
  std::uint64_t recordSize = RecordBytes(table);
  SeekTo(records, table.recordsStart);
  std::uint64_t whole = BytesLeft(records) / recordSize;
  std::uint64_t rest = BytesLeft(records) % recordSize;
  if (rest == 1) {
    SeekTo(records, table.recordsStart + whole * recordSize);
    std::span<const std::uint8_t> last = PeekBytes(records, 1);
    if (!last.empty() && last[0] == 0x1A) rest = 0;
  }
  std::uint64_t inFile = whole + (rest > 0 ? 1 : 0);
  return {{whole, rest > 0}, std::min<std::uint64_t>(table.header.recordCount, inFile)};
}

// Calls visit(flag, number, record, bytes) for each record: its deletion flag byte, its number counting from
// 1, the whole record when it lies in the read buffer (else empty), and `bytes`, which gives the bytes of a
// field (anything with an offset and a width) with 16 more readable past them. Only the records from index
// `first` up to `end` are read, when given (a part of the table, read apart from the rest).
template <typename Visit>
RecordsHeld WalkRecords(FileReader& records, const DbfTable& table, Visit&& visit, std::uint64_t first = 0,
                        std::uint64_t end = UINT64_MAX) {
  std::uint64_t recordSize = RecordBytes(table);
  RecordSpan span = SpanOfRecords(records, table);
  std::uint64_t count = std::min(span.count, end);
  SeekTo(records, table.recordsStart + first * recordSize);
  std::vector<char> scratch;
  for (std::uint64_t number = first; number < count; ++number) {
    std::uint64_t start = records.position;
    std::span<const std::uint8_t> record =
        PeekBytes(records, static_cast<std::size_t>(std::min<std::uint64_t>(recordSize, kReadBufferSize)));
    if (record.empty()) break;  // the file has shrunk
    std::uint8_t flag = record[0];
    if (record.size() == recordSize) {
      auto bytes = [&](const auto& field) {
        return std::string_view(reinterpret_cast<const char*>(record.data() + field.offset), field.width);
      };
      visit(flag, number + 1, record, bytes);
    } else {
      auto bytes = [&](const auto& field) {
        // A field of no width: a view that points at readable bytes, as the value readers read 16 past it.
        static constexpr char kNothing[kReadSlack + 1] = {};
        if (field.width == 0) return std::string_view(kNothing, 0);
        SeekTo(records, start + field.offset);
        std::span<const std::uint8_t> piece = PeekBytes(records, field.width);
        if (piece.size() == field.width)
          return std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size());
        scratch.assign(field.width + kReadSlack, 0);  // the slack that texts are read with
        ReadBytes(records, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(scratch.data()), field.width));
        return std::string_view(scratch.data(), field.width);
      };
      visit(flag, number + 1, std::span<const std::uint8_t>(), bytes);
    }
    SeekTo(records, start + recordSize);
  }
  return span.held;
}

}  // namespace vorn
