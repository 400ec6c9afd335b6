// Reading the selection options, resolving them against a table, and judging a stored value by a condition.
#include "formats/record_selection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formats/binary_values.h"
#include "formats/field_values.h"
#include "formats/value_checks.h"
#include "text/text.h"

namespace vorn {
namespace {

std::optional<std::uint64_t> Count(std::string_view digits) {
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// Names compare case-blind, as the command line upper-cases what is typed.
bool SameName(std::string_view stored, std::string_view typed) { return ToUpper(stored) == ToUpper(typed); }

std::optional<std::size_t> FieldIndex(const DbfTable& table, std::string_view name) {
  for (std::size_t i = 0; i < table.fields.size(); ++i)
    if (table.fields[i].type != '0' && SameName(table.fields[i].name, name)) return i;
  return std::nullopt;
}

// A typed date, YYYY-MM-DD or YYYYMMDD, as eight digits that name a day; empty when it is none.
std::string TypedDate(std::string_view typed) {
  std::string digits;
  if (typed.size() == 10 && typed[4] == '-' && typed[7] == '-') {
    digits = std::string(typed.substr(0, 4)) + std::string(typed.substr(5, 2)) + std::string(typed.substr(8, 2));
  } else {
    digits = std::string(typed);
  }
  return IsCalendarDate(digits) ? digits : std::string();
}

// A typed date and time, YYYY-MM-DD or YYYY-MM-DD hh:mm:ss (or T between), as fourteen digits.
std::string TypedDateTime(std::string_view typed) {
  std::string date = TypedDate(typed.substr(0, std::min<std::size_t>(typed.size(), 10)));
  if (date.empty()) return {};
  if (typed.size() <= 10) return date + "000000";
  std::string_view time = typed.substr(11);
  if (typed[10] != ' ' && typed[10] != 'T') return {};
  if (time.size() != 8 || time[2] != ':' || time[5] != ':') return {};
  std::string digits = std::string(time.substr(0, 2)) + std::string(time.substr(3, 2)) + std::string(time.substr(6, 2));
  if (!Count(digits)) return {};
  return date + digits;
}

int Order(int compared) { return compared < 0 ? -1 : compared > 0 ? 1 : 0; }

bool Holds(Comparison comparison, int order) {
  switch (comparison) {
    case Comparison::Equal: return order == 0;
    case Comparison::NotEqual: return order != 0;
    case Comparison::Less: return order < 0;
    case Comparison::LessOrEqual: return order <= 0;
    case Comparison::Greater: return order > 0;
    case Comparison::GreaterOrEqual: return order >= 0;
  }
  return false;
}

// ASCII letters in upper case: texts compare case-blind for them.
std::string Folded(std::string_view text) { return ToUpper(text); }

// A text against a folded one, folding as it goes (no copy: this runs on every record).
int CompareFolded(std::string_view text, std::string_view folded) {
  std::size_t common = std::min(text.size(), folded.size());
  for (std::size_t i = 0; i < common; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    auto d = static_cast<unsigned char>(folded[i]);
    if (c != d) return c < d ? -1 : 1;
  }
  return text.size() == folded.size() ? 0 : text.size() < folded.size() ? -1 : 1;
}

}  // namespace

bool ReadFieldList(std::string_view text, SelectionRequest& request) {
  request.fields.clear();
  request.allBut = !text.empty() && text[0] == '-';
  while (!text.empty() || request.fields.empty()) {
    std::size_t comma = std::min(text.find(','), text.size());
    std::string_view name = text.substr(0, comma);
    bool excluded = !name.empty() && name[0] == '-';
    if (excluded != request.allBut) return false;  // "A,-B" mixes the two forms
    if (excluded) name.remove_prefix(1);
    if (name.empty()) return false;
    request.fields.emplace_back(name);
    if (comma == text.size()) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return false;  // a trailing comma
  }
  return true;
}

bool ReadRecordRange(std::string_view text, SelectionRequest& request) {
  std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    std::optional<std::uint64_t> one = Count(text);
    if (!one || *one == 0) return false;
    request.from = request.to = one;
    return true;
  }
  std::string_view from = text.substr(0, dash), to = text.substr(dash + 1);
  if (from.empty() && to.empty()) return false;
  request.from.reset();
  request.to.reset();
  if (!from.empty()) {
    request.from = Count(from);
    if (!request.from || *request.from == 0) return false;
  }
  if (!to.empty()) {
    request.to = Count(to);
    if (!request.to || *request.to == 0) return false;
  }
  return !(request.from && request.to && *request.from > *request.to);
}

bool ReadCondition(std::string_view text, SelectionRequest& request) {
  // The first operator character ends the field's name; the longest operator there is taken.
  std::size_t at = text.find_first_of("=<>");
  if (at == std::string_view::npos || at == 0) return false;
  TypedCondition condition;
  condition.field = std::string(text.substr(0, at));
  std::string_view rest = text.substr(at);
  struct Operator { std::string_view text; Comparison comparison; };
  static constexpr Operator kOperators[] = {{"<>", Comparison::NotEqual},   {"<=", Comparison::LessOrEqual},
                                            {">=", Comparison::GreaterOrEqual}, {"=", Comparison::Equal},
                                            {"<", Comparison::Less},         {">", Comparison::Greater}};
  for (const Operator& op : kOperators) {
    if (!rest.starts_with(op.text)) continue;
    condition.comparison = op.comparison;
    condition.value = std::string(rest.substr(op.text.size()));
    // The value as typed: an order comparison needs one.
    bool equality = op.comparison == Comparison::Equal || op.comparison == Comparison::NotEqual;
    if (!equality && condition.value.empty()) return false;
    request.conditions.push_back(condition);
    return true;
  }
  return false;
}

ResolvedSelection ResolveSelection(const SelectionRequest& request, const DbfTable& table, std::uint64_t records) {
  ResolvedSelection resolved;
  RecordSelection& selection = resolved.selection;
  RecordFields record = RecordFieldsOf(table);
  // Fields: the named ones in their order, or every field but the named ones.
  if (request.fields.empty() || request.allBut) {
    for (std::size_t i = 0; i < table.fields.size(); ++i) selection.fields.push_back(i);
  }
  for (const std::string& name : request.fields) {
    std::optional<std::size_t> index = FieldIndex(table, name);
    if (!index) {
      resolved.problem = "/fields: the table has no field " + name;
      return resolved;
    }
    if (request.allBut) {
      selection.fields.erase(std::remove(selection.fields.begin(), selection.fields.end(), *index), selection.fields.end());
    } else {
      selection.fields.push_back(*index);
    }
  }
  // Records: by number from 1, deleted records counted; /first: and /last: within what the walk reads.
  std::uint64_t first = request.from ? *request.from - 1 : 0;
  std::uint64_t end = request.to ? *request.to : records;
  if (request.first) end = std::min(end, first + *request.first);
  if (request.last) first = std::max(first, std::min(end, records) - std::min(*request.last, std::min(end, records)));
  selection.firstIndex = first;
  selection.endIndex = std::min(end, records);
  selection.recordNumbers = request.recordNumbers;
  if (record.nullFlags) selection.nullFlags = record.fields[*record.nullFlags];
  for (const TypedCondition& typed : request.conditions) {
    std::optional<std::size_t> index = FieldIndex(table, typed.field);
    std::string named = "/where:" + typed.field;
    if (!index) {
      resolved.problem = named + ": the table has no field " + typed.field;
      return resolved;
    }
    Condition condition;
    condition.stored = record.fields[*index];
    condition.comparison = typed.comparison;
    bool equality = typed.comparison == Comparison::Equal || typed.comparison == Comparison::NotEqual;
    std::string value = typed.value;
    if (equality && value.empty()) {
      condition.blankTest = true;
      selection.conditions.push_back(condition);
      continue;
    }
    if (equality && value.size() > 0 && value.back() == '*') {
      condition.prefix = true;
      value.pop_back();
    }
    auto refuse = [&](std::string_view holds) {
      resolved.problem = named + ": " + typed.value + " is no " + std::string(holds) + ", which the field holds";
    };
    switch (condition.stored.kind) {
      case ValueKind::Text:
      case ValueKind::VarText: condition.value = Folded(value); break;
      case ValueKind::Number: {
        NumberCheck number = CheckNumber(value);
        if (number.validity != Validity::Valid || condition.prefix) return refuse("number"), resolved;
        condition.value = number.plain;
        break;
      }
      case ValueKind::Date:
        condition.value = TypedDate(value);
        if (condition.value.empty() || condition.prefix) return refuse("date (YYYY-MM-DD or YYYYMMDD)"), resolved;
        break;
      case ValueKind::Logical: {
        Truth truth = TruthOf(value);
        if (value.size() != 1 || truth == kUnknown || !equality || condition.prefix)
          return refuse("logical (T or F, with = or <>)"), resolved;
        condition.value = truth == kTrue ? "T" : "F";
        break;
      }
      case ValueKind::Binary:
        if (IsDateTime(condition.stored.binary)) {
          condition.value = TypedDateTime(value);
          if (condition.value.empty() || condition.prefix)
            return refuse("date and time (YYYY-MM-DD hh:mm:ss)"), resolved;
        } else {
          NumberCheck number = CheckNumber(value);
          if (number.validity != Validity::Valid || condition.prefix) return refuse("number"), resolved;
          condition.value = number.plain;
        }
        break;
      default:
        resolved.problem = named + ": a memo or binary field cannot be compared";
        return resolved;
    }
    selection.conditions.push_back(condition);
  }
  return resolved;
}

bool Meets(const Condition& condition, std::string_view stored, std::string_view text) {
  const StoredField& field = condition.stored;
  switch (field.kind) {
    case ValueKind::Text:
    case ValueKind::VarText: {
      std::string_view characters = WithoutTrailingBlanks(text);
      bool equal = condition.comparison == Comparison::Equal;
      if (condition.blankTest) return characters.empty() == equal;
      if (characters.empty()) return false;  // a blank text is no value to compare, as a blank number
      if (condition.prefix) {
        std::string_view start = characters.substr(0, condition.value.size());
        return (start.size() == condition.value.size() && CompareFolded(start, condition.value) == 0) == equal;
      }
      return Holds(condition.comparison, CompareFolded(characters, condition.value));
    }
    case ValueKind::Number: {
      NumberCheck number = CheckNumber(stored);
      if (condition.blankTest)
        return (number.validity == Validity::Blank) == (condition.comparison == Comparison::Equal);
      if (number.validity != Validity::Valid) return false;
      return Holds(condition.comparison, CompareNumbers(number.plain, condition.value));
    }
    case ValueKind::Date: {
      DateCheck date = CheckDate(stored);
      if (condition.blankTest) return (date.validity == Validity::Blank) == (condition.comparison == Comparison::Equal);
      if (date.validity != Validity::Valid) return false;
      return Holds(condition.comparison, Order(stored.compare(condition.value)));
    }
    case ValueKind::Logical: {
      Validity validity = CheckLogical(stored);
      if (condition.blankTest) return (validity == Validity::Blank) == (condition.comparison == Comparison::Equal);
      Truth truth = TruthOf(stored);
      if (validity != Validity::Valid || truth == kUnknown) return false;
      return Holds(condition.comparison, (truth == kTrue ? "T" : "F") == condition.value ? 0 : 1);
    }
    case ValueKind::Binary: {
      char buffer[32];
      std::string_view value = BinaryFieldText(field.binary, stored, field.width, buffer);
      bool blank = value.empty();
      if (condition.blankTest) return blank == (condition.comparison == Comparison::Equal);
      if (blank || value[0] == '*') return false;
      if (IsDateTime(field.binary)) return Holds(condition.comparison, Order(value.compare(condition.value)));
      if (field.binary == BinaryType::Double) {
        double x = std::strtod(std::string(value).c_str(), nullptr);
        double y = std::strtod(condition.value.c_str(), nullptr);
        if (std::isnan(x)) return false;
        return Holds(condition.comparison, x < y ? -1 : x > y ? 1 : 0);
      }
      return Holds(condition.comparison, CompareNumbers(value, condition.value));
    }
    default: return false;
  }
}

}  // namespace vorn
