// The record dump streams: each field is written from the read buffer as it is read, so memory stays the
// same for a field of 65,535 bytes or a table of many gigabytes. The descriptors are read once, not per
// record, and the number of record lines is bounded by the bytes the file really holds.
#include "table/record_dump.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "format/text.h"
#include "output/report_writer.h"
#include "table/record_line.h"
#include "table/structure_report.h"

namespace vorn {
namespace {

struct DumpField {
  std::string name;
  bool isCharacter = false;
  std::uint32_t span = 0;         // stored bytes, the deletion flag included for the first field
  std::uint32_t columnWidth = 0;  // tabular column: the larger of span and name, plus 3
};

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> NextPiece(FileReader& records, std::uint64_t span) {
  return PeekBytes(records, static_cast<std::size_t>(std::min<std::uint64_t>(span, kReadBufferSize)));
}

// Walks `span` stored bytes buffer load by buffer load, hands `take` each piece of the field's text (the bytes
// before the first NUL), and moves past all of them. Bytes past the end of the file read as NUL.
template <typename Take>
void ForEachTextPiece(FileReader& records, std::uint64_t span, Take take) {
  bool ended = false;
  while (span > 0) {
    std::span<const std::uint8_t> piece = NextPiece(records, span);
    if (piece.empty()) break;
    if (!ended) {
      std::string_view text = TextBeforeNul(AsText(piece));
      ended = text.size() < piece.size();
      take(text);
    }
    SkipBytes(records, piece.size());
    span -= piece.size();
  }
  SkipBytes(records, span);
}

void AppendStoredText(LineBuilder& line, FileReader& records, std::uint64_t span) {
  ForEachTextPiece(records, span, [&line](std::string_view text) { Append(line, text); });
}

// A character field in the delimited layout: its text without leading blanks and tabs and without trailing
// blanks, trimmed as a whole however many buffer loads it spans.
void AppendTrimmedText(LineBuilder& line, FileReader& records, std::uint64_t span) {
  bool leading = true;
  std::uint64_t heldBlanks = 0;
  ForEachTextPiece(records, span, [&](std::string_view text) {
    if (leading) {
      std::size_t first = text.find_first_not_of(" \t");
      text = first == std::string_view::npos ? std::string_view() : text.substr(first);
      leading = text.empty();
    }
    if (text.empty()) return;
    std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) {
      heldBlanks += text.size();
      return;
    }
    AppendFill(line, ' ', heldBlanks);
    Append(line, text.substr(0, last + 1));
    heldBlanks = text.size() - last - 1;
  });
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
  LineBuilder line(run);
  std::uint64_t total = 0;
  if (!fields.empty() && run.options.dumpOnly) ReportWriter(run, 1, "");  // below "DBF records for:"
  for (const DumpField& field : fields) {
    Append(line, field.name);
    AppendFill(line, ' ', field.columnWidth - field.name.size());
    total += field.columnWidth;
  }
  FlushLine(line);
  ReportWriter(run, 1, "");
  AppendFill(line, '-', total >= 3 ? total - 3 : 0);
  FlushLine(line);
}

// The lines to write: one per record that starts inside the file. Without fields a record takes no bytes,
// so then at most one line per byte after the header.
std::uint64_t RecordLines(std::uint32_t recordCount, std::uint64_t bytesAfterHeader, std::uint64_t recordSize) {
  std::uint64_t inFile = recordSize == 0 ? bytesAfterHeader : (bytesAfterHeader + recordSize - 1) / recordSize;
  return std::min<std::uint64_t>(recordCount, inFile);
}

// The common case: the whole record is in the read buffer and holds no NUL, so its line can be built in one
// pass, straight in the output buffer. Answers the record's bytes, or null when the general path must do it.
const char* WholeRecord(FileReader& records, std::uint64_t recordSize, std::uint64_t lineRoom) {
  static_assert(kReadSlack >= kBlock);
  if (recordSize == 0 || lineRoom + kBlock + 2 > kMaxReserve) return nullptr;
  std::span<const std::uint8_t> whole = NextPiece(records, recordSize);
  if (whole.size() != recordSize || std::memchr(whole.data(), 0, whole.size()) != nullptr) return nullptr;
  return reinterpret_cast<const char*>(whole.data());
}

// Builds the line of a whole record at `out`, in the layout asked for, and answers where it ends.
char* BuildLine(char* out, const char* source, const std::vector<DumpField>& fields, const RunOptions& options,
                std::uint64_t recordSize) {
  if (options.sdf) {
    CopyBlocks(out, source, static_cast<std::size_t>(recordSize));
    return out + recordSize;
  }
  if (options.delimited) {
    for (const DumpField& field : fields) {
      if (field.isCharacter) {
        std::string_view text = TrimmedView(std::string_view(source, field.span));
        *out++ = '\'';
        CopyBlocks(out, text.data(), text.size());
        out += text.size();
        *out++ = '\'';
      } else {
        CopyBlocks(out, source, field.span);
        out += field.span;
      }
      *out++ = options.delimiter;
      source += field.span;
    }
    return out;
  }
  for (const DumpField& field : fields) {
    CopyBlocks(out, source, field.span);
    out += field.span;
    FillBlanks(out, field.columnWidth - field.span);
    out += field.columnWidth - field.span;
    source += field.span;
  }
  return out;
}

// Redirected output is neither cut nor paged, so whole record lines are gathered in the output buffer and
// handed to the writer a buffer load at a time. Nothing else may write while a batch is open.
struct LineBatch {
  char* start = nullptr;
  char* out = nullptr;
  std::uint32_t lines = 0;
  std::size_t lastLineLength = 0;
};

void EndBatch(Run& run, LineBatch& batch) {
  if (batch.start == nullptr) return;
  EndLinesInPlace(run, static_cast<std::size_t>(batch.out - batch.start), batch.lines, batch.lastLineLength);
  batch = LineBatch();
}

void AddToBatch(Run& run, LineBatch& batch, const char* record, const std::vector<DumpField>& fields,
                std::uint64_t recordSize, std::uint64_t lineRoom) {
  std::size_t needed = 2 + static_cast<std::size_t>(lineRoom) + kBlock;
  if (batch.start != nullptr && static_cast<std::size_t>(batch.out - batch.start) + needed > kMaxReserve)
    EndBatch(run, batch);
  if (batch.start == nullptr) batch.start = batch.out = BeginInPlace(run, kMaxReserve);
  *batch.out++ = '\r';
  *batch.out++ = '\n';
  char* lineStart = batch.out;
  batch.out = BuildLine(batch.out, record, fields, run.options, recordSize);
  batch.lastLineLength = static_cast<std::size_t>(batch.out - lineStart);
  ++batch.lines;
}

// One record line through the writer, which cuts it on the console. `record` is the whole record when the
// fast path can take it, else null.
void WriteRecord(LineBuilder& line, FileReader& records, const std::vector<DumpField>& fields,
                 std::uint64_t recordSize, const char* record, std::uint64_t lineRoom) {
  Run& run = line.run;
  const RunOptions& options = run.options;
  ReportWriter(run, 1, "");
  if (record != nullptr) {
    char* start = BeginInPlace(run, static_cast<std::size_t>(lineRoom) + kBlock);
    char* end = BuildLine(start, record, fields, options, recordSize);
    EndTextInPlace(run, static_cast<std::size_t>(end - start));
    SkipBytes(records, recordSize);
    return;
  }
  const char delimiter[1] = {options.delimiter};
  for (const DumpField& field : fields) {
    if (options.delimited) {
      if (field.isCharacter) {
        Append(line, "'");
        AppendTrimmedText(line, records, field.span);
        Append(line, "'");
      } else {
        AppendStoredText(line, records, field.span);
      }
      Append(line, std::string_view(delimiter, 1));
    } else {
      AppendStoredText(line, records, field.span);
      if (!options.sdf) AppendFill(line, ' ', field.columnWidth - field.span);
    }
  }
  FlushLine(line);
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
  std::uint64_t lineRoom = 0;  // the longest line one record can make in the layout asked for
  for (const DumpField& field : fields) {
    recordSize += field.span;
    lineRoom += run.options.sdf ? field.span : run.options.delimited ? field.span + 3 : field.columnWidth;
  }
  DbfHeader stored = ReadDbfHeader(records);
  SeekTo(records, stored.headerLength);
  std::uint64_t lines = RecordLines(table.recordCount, BytesLeft(records), recordSize);
  bool batching = LinesInPlaceAllowed(run);
  LineBatch batch;
  LineBuilder line(run);
  for (std::uint64_t number = 0; number < lines; ++number) {
    const char* record = WholeRecord(records, recordSize, lineRoom);
    if (record != nullptr && batching) {
      AddToBatch(run, batch, record, fields, recordSize, lineRoom);
      SkipBytes(records, recordSize);
      continue;
    }
    EndBatch(run, batch);
    WriteRecord(line, records, fields, recordSize, record, lineRoom);
  }
  EndBatch(run, batch);

  ReportWriter(run, 2, "");
  CloseReader(records);
}

}  // namespace vorn
