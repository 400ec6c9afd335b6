// What the user chose to see of a table: which fields in which order, which records by their number in the
// file, whether each record's number is shown, and conditions its values must meet. The options' texts are
// read once for the run (a malformed one is refused before anything is read); names and values are then
// resolved against each table's own fields, and a table that lacks a field is told and passed over.
// Conditions judge stored values with the decoders every output uses, so a record an export would write
// as invalid never matches one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/dbf_table.h"
#include "formats/field_values.h"
#include "formats/null_flags.h"
#include "formats/record_fields.h"

namespace vorn {

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// One /where: condition as typed: a field's name, its comparison and the value (UTF-8 from the command line).
struct TypedCondition {
  std::string field;
  Comparison comparison = Comparison::Equal;
  std::string value;
  bool operator==(const TypedCondition&) const = default;
};

// The selection options as the command line gave them.
struct SelectionRequest {
  std::vector<std::string> fields;  // /fields:A,B (in this order) ...
  bool allBut = false;              // ... or /fields:-X,-Y (every field but these)
  std::optional<std::uint64_t> from, to;  // /recs:A-B, counting from 1; either end may be open
  std::optional<std::uint64_t> first, last;  // /first:N, /last:N
  bool recordNumbers = false;                // /recno
  std::vector<TypedCondition> conditions;    // /where:, every one must hold

  bool Selects() const {
    return !fields.empty() || from || to || first || last || recordNumbers || !conditions.empty();
  }
  bool operator==(const SelectionRequest&) const = default;
};

// Reads the text after "/fields:", "/recs:", "/where:": false when it is malformed.
bool ReadFieldList(std::string_view text, SelectionRequest& request);
bool ReadRecordRange(std::string_view text, SelectionRequest& request);
bool ReadCondition(std::string_view text, SelectionRequest& request);

// A condition resolved against a table: its field, and the value in the form its type compares.
struct Condition {
  StoredField stored;
  Comparison comparison = Comparison::Equal;
  bool blankTest = false;  // FIELD= or FIELD<>: whether the value is blank
  bool prefix = false;     // a value ending in "*" with = or <>
  std::string value;       // texts: the typed characters, ASCII letters upper-cased; numbers: the plain form;
                           // dates: YYYYMMDD; logicals: "T" or "F"
};

// The selection for one table.
struct RecordSelection {
  std::vector<std::size_t> fields;  // indices into the table's fields, in the order they are shown
  std::uint64_t firstIndex = 0;     // records from this index (counting from 0) ...
  std::uint64_t endIndex = UINT64_MAX;  // ... up to this one
  bool recordNumbers = false;
  std::vector<Condition> conditions;
  std::optional<StoredField> nullFlags;  // Visual FoxPro's _NullFlags, which conditions read first
};

// The selection of `request` for `table`, whose texts are stored in a code page that `toUtf8` converts
// (for texts compared to a typed value), or the problem that keeps the table from being read ("no field
// NAME", "/where:AMOUNT<x: AMOUNT holds numbers"). `records` is how many records the walk reads.
struct ResolvedSelection {
  RecordSelection selection;
  std::string problem;
};
ResolvedSelection ResolveSelection(const SelectionRequest& request, const DbfTable& table, std::uint64_t records);

// Whether a record's values meet every condition; `bytes(stored)` gives a field's stored bytes, `utf8`
// converts a stored text to UTF-8 (only called for a text with a byte above ASCII). A null value (Visual
// FoxPro's null flags) is blank to FIELD= and FIELD<>, and meets no comparison.
template <typename Bytes, typename ToUtf8>
bool MeetsConditions(const RecordSelection& selection, Bytes& bytes, ToUtf8& utf8);

// One condition on one stored value, `text` the value's characters in UTF-8 when it is a text.
bool Meets(const Condition& condition, std::string_view stored, std::string_view text);

template <typename Bytes, typename ToUtf8>
bool MeetsConditions(const RecordSelection& selection, Bytes& bytes, ToUtf8& utf8) {
  if (selection.conditions.empty()) return true;
  std::array<std::uint8_t, kLongestNullFlags> nulls;  // the first nullCount bytes are read
  std::size_t nullCount = 0;
  if (selection.nullFlags) {
    std::string_view flags = bytes(*selection.nullFlags);
    nullCount = std::min(flags.size(), nulls.size());
    std::memcpy(nulls.data(), flags.data(), nullCount);  // the next field may reuse the view
  }
  std::span<const std::uint8_t> nullBits(nulls.data(), nullCount);
  for (const Condition& condition : selection.conditions) {
    if (IsNullBitSet(nullBits, condition.stored.nullBit)) {
      if (!condition.blankTest || condition.comparison != Comparison::Equal) return false;
      continue;
    }
    std::string_view stored = bytes(condition.stored);
    if (condition.stored.kind == ValueKind::VarText)
      stored = VarTextValue(stored, IsNullBitSet(nullBits, condition.stored.lengthBit));
    std::string converted;
    std::string_view text = stored;
    if (condition.stored.kind == ValueKind::Text || condition.stored.kind == ValueKind::VarText) {
      for (char c : stored) {
        if (static_cast<unsigned char>(c) >= 0x80) {
          converted = utf8(stored);
          text = converted;
          break;
        }
      }
    }
    if (!Meets(condition, stored, text)) return false;
  }
  return true;
}

}  // namespace vorn
