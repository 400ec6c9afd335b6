// The record dump streams: each record is read from the read buffer and its line built straight in the
// output buffer, so memory stays the same for a field of 65,535 bytes or a table of many gigabytes. The
// number of record lines is bounded by the bytes the file really holds.
#include "reports/record_dump.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/record_fields.h"
#include "formats/record_selection.h"
#include "reports/export_formats.h"
#include "reports/record_walk.h"
#include "text/export_text.h"
#include "reports/record_layouts.h"
#include "text/text.h"

namespace vorn {
namespace {

static_assert(kReadSlack >= kBlock, "block copies may read past a field's last byte");

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// `showsBinary`: binary values are shown as text (the wide reading, in a layout other than SDF).
std::vector<DumpField> DumpFields(LineWriter& writer, const DbfTable& table, const CodePage& codePage,
                                  bool showsBinary) {
  std::vector<DumpField> fields;
  fields.reserve(table.fields.size());
  RecordFields record = RecordFieldsOf(table);
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    const FieldDescriptor& descriptor = table.fields[i];
    const StoredField& stored = record.fields[i];
    DumpField field;
    field.shownName = ShownText(writer, descriptor.name, codePage);
    field.nameLength = ShownColumns(writer, field.shownName);
    field.isCharacter = descriptor.type == 'C';
    // The deletion flag is read as the first byte of the first field.
    field.holdsFlag = fields.empty();
    field.span = stored.width + (field.holdsFlag ? 1 : 0);
    field.shownWidth = field.span;
    if (showsBinary) {
      field.binary = stored.binary;
      if (field.binary != BinaryType::None) {
        field.nullBit = stored.nullBit;
        field.shownWidth = static_cast<std::uint32_t>(BinaryTextWidth(field.binary)) + (field.holdsFlag ? 1 : 0);
      }
    }
    field.columnWidth =
        std::max<std::uint32_t>(field.shownWidth, static_cast<std::uint32_t>(descriptor.name.size())) + 3;
    fields.push_back(field);
  }
  return fields;
}

// The lines to write: one per record that starts inside the file. Without fields a record takes no bytes,
// so then at most one line per byte after the header.
std::uint64_t RecordLines(std::uint32_t recordCount, std::uint64_t bytesAfterHeader, std::uint64_t recordSize) {
  std::uint64_t inFile = recordSize == 0 ? bytesAfterHeader : (bytesAfterHeader + recordSize - 1) / recordSize;
  return std::min<std::uint64_t>(recordCount, inFile);
}

// The most bytes one record can make of a line in the layout: the line is built in one room when that fits.
template <typename Layout>
std::uint64_t WidestLine(const std::vector<DumpField>& fields, const Layout& layout) {
  std::uint64_t room = 0;
  for (const DumpField& field : fields) room += layout.FieldRoom(field);
  return room;
}

// Where a record's field texts come from: the record's bytes in the read buffer (with or without a NUL to
// look for), or the reader itself, field by field.
template <bool kMayHoldNul>
struct BufferedTexts {
  const char* next;
  std::string_view Next(const DumpField& field) {
    std::string_view text(next, field.span);
    next += field.span;
    // A binary value's bytes are all of it, NULs included.
    return kMayHoldNul && field.binary == BinaryType::None ? TextBeforeNul(text) : text;
  }
};

struct StreamedTexts {
  FileReader& records;
  std::vector<char>& wideField;  // a field wider than the read buffer is gathered here
  std::string_view Next(const DumpField& field) {
    std::span<const std::uint8_t> piece = PeekBytes(records, field.span);
    if (piece.size() == field.span || piece.size() == BytesLeft(records)) {
      SkipBytes(records, field.span);
      return Text(field, AsText(piece));
    }
    wideField.resize(field.span + kBlock);
    ReadBytes(records, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(wideField.data()), field.span));
    return Text(field, std::string_view(wideField.data(), field.span));
  }
  static std::string_view Text(const DumpField& field, std::string_view stored) {
    return field.binary == BinaryType::None ? TextBeforeNul(stored) : stored;
  }
};

// Where the line is built: one room for the whole line, a room per field for a line wider than a room, or,
// on a terminal, a line of the characters that fit, after which the rest of the record is passed over.
struct OneRoom {
  RawOut out;
  template <typename Layout>
  void Put(const Layout& layout, const DumpField& field, std::string_view text) {
    layout.Field(out, field, text);
  }
};

// A field whose text takes more than a room can hold is built in a string and appended.
struct StringOut {
  std::string text;
  void Copy(std::string_view more) { text += more; }
  void Blanks(std::size_t count) { text.append(count, ' '); }
  void Put(char c) { text += c; }
};

struct RoomPerField {
  LinesInPlace& lines;
  template <typename Layout>
  void Put(const Layout& layout, const DumpField& field, std::string_view text) {
    if (layout.FieldRoom(field) > kMaxRoom) {
      StringOut out;
      layout.Field(out, field, text);
      lines.Append(out.text);
      return;
    }
    RawOut out{lines.Room(layout.FieldRoom(field))};
    char* start = out.at;
    layout.Field(out, field, text);
    lines.Advance(static_cast<std::size_t>(out.at - start));
  }
};

// The console's line: at most `room` columns, built in a buffer of kMaxCharacterBytes for each. A text
// that shows in fewer columns than it has bytes (UTF-8, a double-byte code page, a wide character counts
// two) owes the difference to the blanks after it, so that the columns stay under their headings.
struct ConsoleOut {
  TerminalCharacters& terminal;
  const CodePage& codePage;
  std::size_t room;  // columns the console line still shows
  char* at;
  std::size_t owed = 0;
  void Copy(std::string_view text) {
    std::size_t before = room;
    at = terminal.WriteText(at, text, codePage, room);
    std::size_t shown = before - room;
    owed = text.size() > shown && room > 0 ? text.size() - shown : 0;
  }
  void Blanks(std::size_t count) {
    count = std::min(count + std::exchange(owed, 0), room);
    std::memset(at, ' ', count);
    at += count;
    room -= count;
  }
  // The layout's own characters (quotes, the delimiter) are written as they are.
  void Put(char c) {
    if (room == 0) return;
    *at++ = c;
    --room;
  }
};

struct ConsoleLine {
  ConsoleOut out;
  template <typename Layout>
  void Put(const Layout& layout, const DumpField& field, std::string_view text) {
    if (out.room > 0) layout.Field(out, field, text);
  }
};

// The dump's one field loop, whatever the layout, the texts' source and the line's room.
template <typename Layout, typename Texts, typename Line>
void WriteFields(const std::vector<DumpField>& fields, const Layout& layout, Texts& texts, Line& line) {
  for (const DumpField& field : fields) line.Put(layout, field, texts.Next(field));
}

// Where the read buffer's next NUL is: searched once per buffer load (and again past each NUL found), not
// once per record, since nearly all tables hold none.
struct NulFinder {
  std::uint64_t loadStart = UINT64_MAX;  // the buffer load the search belongs to
  std::size_t loadLength = 0;
  const std::uint8_t* from = nullptr;  // searched from here...
  const std::uint8_t* nul = nullptr;   // ...to the first NUL, or the end of the load

  bool Holds(const FileReader& reader, std::span<const std::uint8_t> record) {
    if (record.empty()) return false;
    const std::uint8_t* end = reader.buffer.get() + reader.bufferLength;
    if (reader.bufferStart != loadStart || reader.bufferLength != loadLength || record.data() < from ||
        record.data() > nul) {
      loadStart = reader.bufferStart;
      loadLength = reader.bufferLength;
      from = record.data();
      const void* found = std::memchr(from, 0, static_cast<std::size_t>(end - from));
      nul = found == nullptr ? end : static_cast<const std::uint8_t*>(found);
    }
    return nul < record.data() + record.size();
  }
};

// The fields of a record that lies whole in the read buffer, looked at for a NUL only when it holds one.
template <typename Layout, typename Line>
void WriteBufferedFields(const std::vector<DumpField>& fields, const Layout& layout, const char* bytes, bool holdsNul,
                         Line& line) {
  if (holdsNul) {
    BufferedTexts<true> texts{bytes};
    WriteFields(fields, layout, texts, line);
  } else {
    BufferedTexts<false> texts{bytes};
    WriteFields(fields, layout, texts, line);
  }
}

// A layout that reads something of the whole record before its fields (the null flags) is given it.
template <typename Layout>
void BeginRecord(const Layout& layout, FileReader& records, std::span<const std::uint8_t> record) {
  if constexpr (requires { layout.BeginRecord(records, record); }) layout.BeginRecord(records, record);
}

// One record line; false, and nothing written, when the file ends before the record (it may have shrunk
// since the count was bounded by its size). A record that lies whole in the read buffer (nearly all of them)
// is taken from there; a record wider than the buffer, or cut short by the end of the file, is read field by
// field. On a terminal the record's texts are shown as characters, only as many as the line has room for.
template <typename Layout>
bool WriteConsoleLine(LinesInPlace& lines, FileReader& records, const std::vector<DumpField>& fields,
                      const Layout& layout, std::uint64_t recordSize, TerminalCharacters& terminal,
                      const CodePage& codePage, char* buffer, std::vector<char>& wideField, NulFinder& nuls) {
  std::span<const std::uint8_t> record = PeekBytes(records, static_cast<std::size_t>(recordSize));
  if (record.empty() && recordSize > 0) return false;
  BeginRecord(layout, records, record);
  std::size_t room = lines.RoomOnNewLine();
  ConsoleLine line{{terminal, codePage, room, buffer}};
  if (record.size() != recordSize) {
    StreamedTexts texts{records, wideField};
    WriteFields(fields, layout, texts, line);
  } else {
    WriteBufferedFields(fields, layout, reinterpret_cast<const char*>(record.data()), nuls.Holds(records, record), line);
    SkipBytes(records, recordSize);
  }
  lines.WholeLine(std::string_view(buffer, static_cast<std::size_t>(line.out.at - buffer)), room - line.out.room);
  layout.LineEnd(lines);
  return true;
}

template <typename Layout>
bool WriteRecordLine(LinesInPlace& lines, FileReader& records, const std::vector<DumpField>& fields,
                     const Layout& layout, std::uint64_t recordSize, std::uint64_t widestLine,
                     std::vector<char>& wideField, NulFinder& nuls) {
  std::span<const std::uint8_t> record = PeekBytes(records, static_cast<std::size_t>(recordSize));
  if (record.empty() && recordSize > 0) return false;
  BeginRecord(layout, records, record);
  lines.NewLine();
  if (record.size() != recordSize || widestLine > kMaxRoom) {
    StreamedTexts texts{records, wideField};
    RoomPerField line{lines};
    WriteFields(fields, layout, texts, line);
  } else {
    const char* bytes = reinterpret_cast<const char*>(record.data());
    bool holdsNul = nuls.Holds(records, record);
    char* start = lines.Room(static_cast<std::size_t>(widestLine));
    OneRoom line{{start}};
    if (Layout::kRecordIsLine && !holdsNul) {
      line.out.Copy(std::string_view(bytes, static_cast<std::size_t>(recordSize)));
    } else {
      WriteBufferedFields(fields, layout, bytes, holdsNul, line);
    }
    lines.Advance(static_cast<std::size_t>(line.out.at - start));
    SkipBytes(records, recordSize);
  }
  layout.LineEnd(lines);
  return true;
}

// Whether the dump shows binary values as text: the wide reading does, but SDF stays the stored bytes.
bool ShowsBinary(const DbfTable& table, const DumpOptions& options) {
  if (options.reading != TableReading::Wide || options.layout == RecordLayout::Sdf) return false;
  return std::any_of(table.fields.begin(), table.fields.end(), [&](const FieldDescriptor& field) {
    return BinaryTypeOf(field, table.header.version, table.form) != BinaryType::None;
  });
}

template <typename Layout>
void WriteRecords(LineWriter& writer, FileReader& records, const DbfTable& table, const Layout& layout,
                  const DumpOptions& options) {
  std::vector<DumpField> fields = DumpFields(writer, table, options.codePage, ShowsBinary(table, options));
  std::uint64_t recordSize = 0;
  for (const DumpField& field : fields) recordSize += field.span;
  std::uint64_t widestLine = WidestLine(fields, layout);

  TerminalCharacters* terminal = writer.terminal;
  std::unique_ptr<char[]> consoleLine;
  if (terminal != nullptr)
    consoleLine = std::make_unique<char[]>(static_cast<std::size_t>(writer.lineWidth) * kMaxCharacterBytes + kBlock);
  std::vector<char> wideField;
  NulFinder nuls;
  LinesInPlace lines(writer);
  layout.Heading(lines, fields, options.recordsOnly);
  SeekTo(records, table.recordsStart);
  std::uint64_t count = RecordLines(table.header.recordCount, BytesLeft(records), recordSize);
  for (std::uint64_t number = 0; number < count; ++number) {
    bool written = terminal != nullptr ? WriteConsoleLine(lines, records, fields, layout, recordSize, *terminal,
                                                          options.codePage, consoleLine.get(), wideField, nuls)
                                       : WriteRecordLine(lines, records, fields, layout, recordSize, widestLine,
                                                         wideField, nuls);
    if (!written) break;
  }
}

// The fields of a selection as the dump lays them out: the record number first where asked ("Record#", as
// wide as the last number), then the chosen fields in their order, the first holding the deletion flag.
// `sources` gets where each one's bytes lie in the record (none for the record number).
std::vector<DumpField> SelectedFields(const std::vector<DumpField>& all, const DbfTable& table,
                                      const RecordSelection& selection, std::vector<const StoredField*>& sources,
                                      const RecordFields& stored) {
  std::vector<DumpField> fields;
  auto widths = [](DumpField& field, std::size_t nameBytes) {
    field.columnWidth = std::max<std::uint32_t>(field.shownWidth, static_cast<std::uint32_t>(nameBytes)) + 3;
  };
  if (selection.recordNumbers) {
    DumpField number;
    number.shownName = "Record#";
    number.nameLength = number.shownName.size();
    number.span = static_cast<std::uint32_t>(std::to_string(std::max<std::uint64_t>(selection.endIndex, 1)).size());
    number.shownWidth = number.span;
    fields.push_back(number);
    sources.push_back(nullptr);
  }
  for (std::size_t index : selection.fields) {
    DumpField field = all[index];
    std::uint32_t flag = field.holdsFlag ? 1 : 0;
    field.holdsFlag = false;
    field.span -= flag;
    field.shownWidth -= flag;
    fields.push_back(field);
    sources.push_back(&stored.fields[index]);
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i == 0) {
      fields[0].holdsFlag = true;
      ++fields[0].span;
      ++fields[0].shownWidth;
    }
    std::size_t nameBytes = sources[i] == nullptr ? fields[i].shownName.size()
                                                  : table.fields[selection.fields[i - (selection.recordNumbers ? 1 : 0)]].name.size();
    widths(fields[i], nameBytes);
  }
  return fields;
}

// The dump of a selection: the records the exports would read (the walk), those that meet the conditions,
// each laid out as a record of its own (the flag, the record number, the chosen fields' bytes) and written
// by the layout as any record is. The copy costs a record's bytes, and only with a selection.
template <typename Layout>
void WriteSelectedRecords(LineWriter& writer, FileReader& records, const DbfTable& table, const Layout& layout,
                          const DumpOptions& options, const RecordSelection& selection) {
  std::vector<DumpField> all = DumpFields(writer, table, options.codePage, ShowsBinary(table, options));
  RecordFields stored = RecordFieldsOf(table);
  std::vector<const StoredField*> sources;
  std::vector<DumpField> fields = SelectedFields(all, table, selection, sources, stored);
  std::uint64_t recordSize = 0;
  for (const DumpField& field : fields) recordSize += field.span;
  std::uint64_t widestLine = WidestLine(fields, layout);
  std::vector<char> laidOut(static_cast<std::size_t>(recordSize) + kBlock, ' ');

  TerminalCharacters* terminal = writer.terminal;
  std::unique_ptr<char[]> consoleLine;
  if (terminal != nullptr)
    consoleLine = std::make_unique<char[]>(static_cast<std::size_t>(writer.lineWidth) * kMaxCharacterBytes + kBlock);
  std::optional<ExportText> text;
  if (!selection.conditions.empty()) text.emplace(*options.characters, options.storedCodePage, false);
  auto utf8 = [&](std::string_view bytes) { return Utf8Text(bytes, *text); };
  LinesInPlace lines(writer);
  layout.Heading(lines, fields, options.recordsOnly);
  WalkRecords(
      records, table,
      [&](std::uint8_t flag, std::uint64_t number, std::span<const std::uint8_t> record, auto& bytes) {
        BeginRecord(layout, records, record);  // before the fields move the reader: the null flags
        if (!MeetsConditions(selection, bytes, utf8)) return;
        char* at = laidOut.data();
        *at++ = static_cast<char>(flag);
        for (std::size_t i = 0; i < fields.size(); ++i) {
          std::uint32_t width = fields[i].span - (i == 0 ? 1 : 0);
          if (sources[i] == nullptr) {
            std::string digits = std::to_string(number);
            std::memset(at, ' ', width - digits.size());
            std::memcpy(at + width - digits.size(), digits.data(), digits.size());
          } else {
            std::string_view value = bytes(*sources[i]);
            std::memcpy(at, value.data(), value.size());
          }
          at += width;
        }
        const char* laid = laidOut.data();
        bool holdsNul = std::memchr(laid, 0, static_cast<std::size_t>(recordSize)) != nullptr;
        if (terminal != nullptr) {
          std::size_t room = lines.RoomOnNewLine();
          ConsoleLine line{{*terminal, options.codePage, room, consoleLine.get()}};
          WriteBufferedFields(fields, layout, laid, holdsNul, line);
          lines.WholeLine(std::string_view(consoleLine.get(), static_cast<std::size_t>(line.out.at - consoleLine.get())),
                          room - line.out.room);
        } else if (widestLine > kMaxRoom) {
          lines.NewLine();
          RoomPerField line{lines};
          WriteBufferedFields(fields, layout, laid, holdsNul, line);
        } else {
          lines.NewLine();
          char* start = lines.Room(static_cast<std::size_t>(widestLine));
          OneRoom line{{start}};
          if (Layout::kRecordIsLine && !holdsNul) {
            line.out.Copy(std::string_view(laid, static_cast<std::size_t>(recordSize)));
          } else {
            WriteBufferedFields(fields, layout, laid, holdsNul, line);
          }
          lines.Advance(static_cast<std::size_t>(line.out.at - start));
        }
        layout.LineEnd(lines);
      },
      selection.firstIndex, selection.endIndex);
}

// The records in the layout, or the selection's: a table of binary values read wide through the layout that
// shows them.
template <typename Layout>
void WriteRecordsIn(LineWriter& writer, FileReader& records, const DbfTable& table, const Layout& layout,
                    const DumpOptions& options, const RecordSelection* selection) {
  if (selection != nullptr) {
    WriteSelectedRecords(writer, records, table, layout, options, *selection);
  } else {
    WriteRecords(writer, records, table, layout, options);
  }
}

template <typename Layout>
void WriteRecordsOf(LineWriter& writer, FileReader& records, const DbfTable& table, const Layout& layout,
                    const DumpOptions& options, const RecordSelection* selection) {
  if (ShowsBinary(table, options)) {
    WithBinaryValues<Layout> binary{layout};
    RecordFields record = RecordFieldsOf(table);
    if (record.nullFlags) {
      binary.hasNulls = true;
      binary.nullOffset = record.NullFlagsOffset();
      binary.nullWidth = record.NullFlagsWidth();
    }
    WriteRecordsIn(writer, records, table, binary, options, selection);
  } else {
    WriteRecordsIn(writer, records, table, layout, options, selection);
  }
}

}  // namespace

bool DumpRecords(LineWriter& writer, FileSystem& files, const DbfTable& table, std::string_view foundName,
                 std::string_view currentPath, const DumpOptions& options, TerminalCharacters& names) {
  FileReader records;
  if (!OpenReader(records, files, currentPath)) {
    ReportWriter(writer, 2, "Error opening " + ShownName(writer, currentPath) + ".  Records not written.\r\n");
    return true;
  }
  std::optional<RecordSelection> selection;
  if (options.selection.Selects()) {
    ResolvedSelection resolved = ResolveSelection(options.selection, table, SpanOfRecords(records, table).count);
    if (!resolved.problem.empty()) {
      WriteProblem(writer, "vorn: " + names.Name(currentPath) + ": " + names.Name(resolved.problem) + "; skipped\n");
      return false;
    }
    selection = resolved.selection;
  }
  ReportWriter(writer, 2, "");
  if (options.recordsOnly) ReportWriter(writer, 2, "DBF records for: " + ShownName(writer, foundName));

  const RecordSelection* chosen = selection ? &*selection : nullptr;
  switch (options.layout) {
    case RecordLayout::Tabular: WriteRecordsOf(writer, records, table, TabularLayout{}, options, chosen); break;
    case RecordLayout::Sdf: WriteRecordsOf(writer, records, table, SdfLayout{}, options, chosen); break;
    case RecordLayout::Delimited:
      WriteRecordsOf(writer, records, table, DelimitedLayout{options.delimiter}, options, chosen);
      break;
  }

  ReportWriter(writer, 2, "");
  return true;
}

}  // namespace vorn
