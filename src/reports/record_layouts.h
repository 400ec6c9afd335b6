// The layouts of the record dump. Each is a heading, a field and a line end over the dump's one field loop:
// a field's text is the stored bytes up to the first NUL, and the layout decides what surrounds it. A new
// layout is one more struct here and one more case where the dump picks it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "bytes/file_reader.h"
#include "formats/binary_values.h"
#include "formats/null_flags.h"
#include "reports/field_copy.h"
#include "reports/line_writer.h"

namespace vorn {

// A layout writes a field to an output that copies text, adds blanks and puts one character of its own:
// RawOut, straight into a room of the output buffer with block copies, or the console's line, which shows
// texts in the terminal's characters and keeps only what fits.
struct RawOut {
  char* at;
  void Copy(std::string_view text) {
    CopyBlocks(at, text.data(), text.size());
    at += text.size();
  }
  void Blanks(std::size_t count) {
    FillBlanks(at, count);
    at += count;
  }
  void Put(char c) { *at++ = c; }
};

// Each layout says whether a record without a NUL is written as its stored bytes alone (then the dump copies
// it whole instead of field by field), how its heading goes, how much room a field's text can take, how a
// field is written, and what ends a line.

// One field as the dump sees it.
struct DumpField {
  std::string shownName;       // the name as the output shows it
  std::size_t nameLength = 0;  // its characters
  bool isCharacter = false;
  std::uint32_t span = 0;         // stored bytes, the deletion flag included for the first field
  std::uint32_t shownWidth = 0;   // the most its text takes: the span, or a binary value's widest text
  std::uint32_t columnWidth = 0;  // tabular column: the larger of shown width and name, plus 3
  BinaryType binary = BinaryType::None;  // a binary value shown as text (wide reading only)
  int nullBit = -1;                      // its bit of Visual FoxPro's _NullFlags (binary values only)
  bool holdsFlag = false;                // the first field: its first byte is the deletion flag
};

// Each field left-aligned in a column under a heading of names and a line of dashes.
struct TabularLayout {
  static constexpr bool kRecordIsLine = false;
  // `belowTitle`: the heading starts on a line of its own under the "DBF records for:" line.
  void Heading(LinesInPlace& lines, std::span<const DumpField> fields, bool belowTitle) const {
    std::uint64_t total = 0;
    if (belowTitle && !fields.empty()) lines.NewLine();
    for (const DumpField& field : fields) {
      lines.Append(field.shownName);
      lines.Fill(' ', field.columnWidth - field.nameLength);
      total += field.columnWidth;
    }
    // The three blanks that close the last column are not underlined. The first record's line break ends
    // the dash line.
    lines.NewLine();
    lines.Fill('-', total >= 3 ? total - 3 : 0);
  }
  std::size_t FieldRoom(const DumpField& field) const { return field.columnWidth; }
  template <typename Out>
  void Field(Out& out, const DumpField& field, std::string_view text) const {
    out.Copy(text);
    // A text cut short by a NUL still gets only (column width - span) blanks: the rest of the line moves left.
    out.Blanks(field.columnWidth - field.shownWidth);
  }
  void LineEnd(LinesInPlace&) const {}
};

// The stored bytes of each record, one record a line.
struct SdfLayout {
  static constexpr bool kRecordIsLine = true;
  void Heading(LinesInPlace&, std::span<const DumpField>, bool) const {}
  std::size_t FieldRoom(const DumpField& field) const { return field.span; }
  template <typename Out>
  void Field(Out& out, const DumpField&, std::string_view text) const {
    out.Copy(text);
  }
  void LineEnd(LinesInPlace&) const {}
};

// Every field followed by the delimiter; character fields trimmed and in single quotes.
struct DelimitedLayout {
  static constexpr bool kRecordIsLine = false;
  char delimiter = ' ';

  void Heading(LinesInPlace&, std::span<const DumpField>, bool) const {}
  std::size_t FieldRoom(const DumpField& field) const { return field.shownWidth + 3u; }
  template <typename Out>
  void Field(Out& out, const DumpField& field, std::string_view text) const {
    if (field.isCharacter) {
      out.Put('\'');
      out.Copy(TrimmedView(text));
      out.Put('\'');
    } else {
      out.Copy(text);
    }
    out.Put(delimiter);
  }
  void LineEnd(LinesInPlace&) const {}
};

// A layout over a table with binary fields (the wide reading): their bytes are shown as text, padded to the
// field's shown width in the tabular layout; every other field goes to the layout as it is.
// The deletion flag and the widest text of any binary type.
constexpr std::size_t kLongestBinaryField = 32;

template <typename Layout>
struct WithBinaryValues {
  static constexpr bool kRecordIsLine = false;
  Layout layout;
  // Where a record keeps its null flags, when the table has them, and the current record's.
  bool hasNulls = false;
  std::uint64_t nullOffset = 0;
  std::uint32_t nullWidth = 0;
  mutable std::array<std::uint8_t, kLongestNullFlags> nulls{};
  mutable std::size_t nullCount = 0;

  // Takes the record's null flags before its fields: from `record` when it holds them, else from the file
  // (a record cut short, or wider than the read buffer), with the position left where it was.
  void BeginRecord(FileReader& records, std::span<const std::uint8_t> record) const {
    if (!hasNulls) return;
    nullCount = std::min<std::size_t>(nullWidth, nulls.size());
    std::fill_n(nulls.begin(), nullCount, 0);
    if (nullOffset + nullCount <= record.size()) {
      std::memcpy(nulls.data(), record.data() + nullOffset, nullCount);
      return;
    }
    std::uint64_t start = records.position;
    SeekTo(records, start + nullOffset);
    ReadBytes(records, std::span<std::uint8_t>(nulls.data(), nullCount));
    SeekTo(records, start);
  }

  void Heading(LinesInPlace& lines, std::span<const DumpField> fields, bool belowTitle) const {
    layout.Heading(lines, fields, belowTitle);
  }
  std::size_t FieldRoom(const DumpField& field) const { return layout.FieldRoom(field); }
  template <typename Out>
  void Field(Out& out, const DumpField& field, std::string_view stored) const {
    if (field.binary == BinaryType::None) {
      layout.Field(out, field, stored);
      return;
    }
    char text[kLongestBinaryField];
    std::size_t length = 0;
    if (field.holdsFlag && !stored.empty()) {
      text[length++] = stored[0];
      stored.remove_prefix(1);
    }
    // A record cut short by the end of the file has fewer bytes than the value, and a null value has none to
    // show: both show as blanks.
    bool isNull = IsNullBitSet(std::span<const std::uint8_t>(nulls.data(), nullCount), field.nullBit);
    if (!isNull && stored.size() == field.span - (field.holdsFlag ? 1u : 0u))
      length += BinaryText(field.binary,
                           {reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()}, text + length);
    if constexpr (std::is_same_v<Layout, TabularLayout>) {
      std::memset(text + length, ' ', field.shownWidth - length);
      length = field.shownWidth;
    }
    layout.Field(out, field, std::string_view(text, length));
  }
  void LineEnd(LinesInPlace& lines) const { layout.LineEnd(lines); }
};

}  // namespace vorn
