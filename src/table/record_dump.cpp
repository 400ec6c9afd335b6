// The record dump streams: each field is written from the read buffer as it is read, so memory stays the
// same for a field of 65,535 bytes or a table of many gigabytes. The descriptors are read once, not per
// record, and the number of record lines is bounded by the bytes the file really holds.
#include "table/record_dump.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "format/text.h"
#include "output/report_writer.h"
#include "table/structure_report.h"

namespace vorn {
namespace {

struct DumpField {
  std::string name;
  bool isCharacter = false;
  std::uint32_t span = 0;         // stored bytes, the deletion flag included for the first field
  std::uint32_t columnWidth = 0;  // tabular column: the larger of span and name, plus 3
};

constexpr std::size_t kFillPiece = 256;

void WriteFill(Run& run, char fill, std::uint64_t count) {
  static constexpr std::string_view kBlanks(
      "                                                                                                    "
      "                                                                                                    "
      "                                                        ");
  static constexpr std::string_view kDashes(
      "----------------------------------------------------------------------------------------------------"
      "----------------------------------------------------------------------------------------------------"
      "--------------------------------------------------------");
  static_assert(kBlanks.size() == kFillPiece && kDashes.size() == kFillPiece);
  std::string_view source = fill == '-' ? kDashes : kBlanks;
  while (count > 0) {
    std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, kFillPiece));
    ReportWriter(run, 0, source.substr(0, piece));
    count -= piece;
  }
}

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Writes `span` stored bytes up to the first NUL among them, and moves past all of them.
void WriteStoredText(Run& run, FileReader& records, std::uint64_t span) {
  bool ended = false;
  while (span > 0) {
    std::span<const std::uint8_t> piece = PeekBytes(records, static_cast<std::size_t>(std::min<std::uint64_t>(span, kReadBufferSize)));
    if (piece.empty()) break;  // the end of the file: the rest reads as NUL
    if (!ended) {
      std::string_view text = TextBeforeNul(AsText(piece));
      ended = text.size() < piece.size();
      if (!text.empty()) ReportWriter(run, 0, text);
    }
    SkipBytes(records, piece.size());
    span -= piece.size();
  }
  SkipBytes(records, span);
}

// A character field in the delimited layout: its text without leading blanks and tabs and without trailing
// blanks, trimmed as a whole however many buffer loads it spans.
void WriteTrimmedText(Run& run, FileReader& records, std::uint64_t span) {
  bool ended = false;
  bool leading = true;
  std::uint64_t heldBlanks = 0;
  while (span > 0) {
    std::span<const std::uint8_t> piece = PeekBytes(records, static_cast<std::size_t>(std::min<std::uint64_t>(span, kReadBufferSize)));
    if (piece.empty()) break;
    if (!ended) {
      std::string_view text = TextBeforeNul(AsText(piece));
      ended = text.size() < piece.size();
      if (leading) {
        std::size_t first = text.find_first_not_of(" \t");
        text = first == std::string_view::npos ? std::string_view() : text.substr(first);
        leading = text.empty();
      }
      if (!text.empty()) {
        std::size_t last = text.find_last_not_of(' ');
        if (last == std::string_view::npos) {
          heldBlanks += text.size();
        } else {
          WriteFill(run, ' ', heldBlanks);
          ReportWriter(run, 0, text.substr(0, last + 1));
          heldBlanks = text.size() - last - 1;
        }
      }
    }
    SkipBytes(records, piece.size());
    span -= piece.size();
  }
  SkipBytes(records, span);
}

std::vector<DumpField> ReadDumpFields(FileReader& table, std::uint16_t fieldCount) {
  std::vector<DumpField> fields;
  fields.reserve(fieldCount);
  for (std::uint16_t k = 1; k <= fieldCount; ++k) {
    SeekTo(table, kDescriptorSize * k);
    FieldDescriptor descriptor = ReadFieldDescriptor(table);
    DumpField field;
    field.name = descriptor.name;
    field.isCharacter = descriptor.type == 'C';
    field.span = DataWidth(descriptor.type, descriptor.width, descriptor.decimals) + (k == 1 ? 1 : 0);
    field.columnWidth = std::max<std::uint32_t>(field.span, static_cast<std::uint32_t>(field.name.size())) + 3;
    fields.push_back(std::move(field));
  }
  return fields;
}

void WriteHeading(Run& run, const std::vector<DumpField>& fields) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    ReportWriter(run, (i == 0 && run.options.dumpOnly) ? 1 : 0, fields[i].name);
    WriteFill(run, ' ', fields[i].columnWidth - fields[i].name.size());
    total += fields[i].columnWidth;
  }
  ReportWriter(run, 1, "");
  WriteFill(run, '-', total >= 3 ? total - 3 : 0);
}

// The lines to write: one per record that starts inside the file. Without fields a record takes no bytes,
// so then at most one line per byte after the header.
std::uint64_t RecordLines(std::uint32_t recordCount, std::uint64_t bytesAfterHeader, std::uint64_t recordSize) {
  std::uint64_t inFile = recordSize == 0 ? bytesAfterHeader : (bytesAfterHeader + recordSize - 1) / recordSize;
  return std::min<std::uint64_t>(recordCount, inFile);
}

void WriteRecord(Run& run, FileReader& records, const std::vector<DumpField>& fields, std::uint64_t recordSize) {
  const RunOptions& options = run.options;
  ReportWriter(run, 1, "");
  if (options.sdf && recordSize > 0) {
    // The common case: the whole record is in the buffer and holds no NUL, so the line is the record itself.
    std::span<const std::uint8_t> whole = PeekBytes(records, static_cast<std::size_t>(std::min<std::uint64_t>(recordSize, kReadBufferSize)));
    if (whole.size() == recordSize && std::memchr(whole.data(), 0, whole.size()) == nullptr) {
      ReportWriter(run, 0, AsText(whole));
      SkipBytes(records, recordSize);
      return;
    }
  }
  const char delimiter[1] = {options.delimiter};
  for (const DumpField& field : fields) {
    if (options.delimited) {
      if (field.isCharacter) {
        ReportWriter(run, 0, "'");
        WriteTrimmedText(run, records, field.span);
        ReportWriter(run, 0, "'");
      } else {
        WriteStoredText(run, records, field.span);
      }
      ReportWriter(run, 0, std::string_view(delimiter, 1));
    } else {
      WriteStoredText(run, records, field.span);
      if (!options.sdf) WriteFill(run, ' ', field.columnWidth - field.span);
    }
  }
}

}  // namespace

void DumpRecords(Run& run, const DbfHeader& table) {
  FileReader records;
  if (!OpenReader(records, run.platform, run.current.currentPath)) {
    ReportWriter(run, 2, "Error opening " + run.current.currentPath + ".  Records not written.\r\n");
    return;
  }
  ReportWriter(run, 2, "");
  if (run.options.dumpOnly) ReportWriter(run, 2, "DBF records for: " + run.current.foundName);

  std::vector<DumpField> fields = ReadDumpFields(run.current.file, table.fieldCount);
  if (!run.options.sdf && !run.options.delimited) WriteHeading(run, fields);

  std::uint64_t recordSize = 0;
  for (const DumpField& field : fields) recordSize += field.span;
  DbfHeader stored = ReadDbfHeader(records);
  SeekTo(records, stored.headerLength);
  std::uint64_t lines = RecordLines(table.recordCount, BytesLeft(records), recordSize);
  for (std::uint64_t line = 0; line < lines; ++line) WriteRecord(run, records, fields, recordSize);

  ReportWriter(run, 2, "");
  CloseReader(records);
}

}  // namespace vorn
