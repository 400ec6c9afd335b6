// The table check's rules for numbers, dates and logicals, on the decoders of field_values.h.
#include "formats/value_checks.h"

#include <algorithm>
#include <array>

#include "formats/field_values.h"

namespace vorn {
namespace {

struct InvalidRow {
  Invalid kind;
  std::string_view name;
  std::string_view words;
};
constexpr std::array<InvalidRow, kInvalidKinds> kInvalidRows = {{
    {Invalid::None, "", ""},
    {Invalid::Overflow, "overflow", "overflow (*)"},
    {Invalid::Comma, "comma", "comma decimal"},
    {Invalid::Exponent, "exponent", "exponent"},
    {Invalid::Bare, "bare", "bare sign or point"},
    {Invalid::Text, "text", "other text"},
    {Invalid::Nul, "nul", "NUL inside"},
    {Invalid::NotEightDigits, "notEightDigits", "not eight digits"},
    {Invalid::NotADate, "notADate", "not a calendar date"},
    {Invalid::BadLetter, "badLetter", "not a logical letter"},
    {Invalid::UndefinedBytes, "undefinedBytes", "undefined bytes"},
    {Invalid::OutsideCalendar, "outsideCalendar", "outside the calendar"},
}};

constexpr bool RowsFollowTheKinds() {
  for (std::size_t i = 0; i < kInvalidRows.size(); ++i)
    if (static_cast<std::size_t>(kInvalidRows[i].kind) != i) return false;
  return true;
}
static_assert(RowsFollowTheKinds(), "a row of kInvalidRows for each kind, in its order");

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The kind of a number's text that PlainNumber refused.
Invalid WhyNotANumber(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == '*'; })) return Invalid::Overflow;
  if (text.find('\0') != std::string_view::npos) return Invalid::Nul;
  if (std::none_of(text.begin(), text.end(), IsDigit) &&
      std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || c == '+' || c == '.'; }))
    return Invalid::Bare;
  if (std::size_t comma = text.find(','); comma != std::string_view::npos && text.find('.') == std::string_view::npos) {
    std::string withPoint(text);
    withPoint[comma] = '.';
    std::string plain = PlainNumber(withPoint);
    if (!plain.empty() && plain.find('e') == std::string::npos) return Invalid::Comma;
  }
  return Invalid::Text;
}

}  // namespace

std::string_view InvalidName(Invalid kind) { return kInvalidRows[static_cast<std::size_t>(kind)].name; }
std::string_view InvalidWords(Invalid kind) { return kInvalidRows[static_cast<std::size_t>(kind)].words; }

NumberCheck CheckNumber(std::string_view stored) {
  NumberCheck check;
  std::string_view text = WithoutBlanks(stored);
  if (text.empty()) return check;
  check.plain = IsPlainNumber(text) ? std::string(text) : PlainNumber(text);
  if (check.plain.empty()) {
    check.validity = Validity::Invalid;
    check.why = WhyNotANumber(text);
  } else if (check.plain.find('e') != std::string::npos) {
    check.validity = Validity::Invalid;
    check.why = Invalid::Exponent;
    check.plain.clear();
  } else {
    check.validity = Validity::Valid;
  }
  return check;
}

DateCheck CheckDate(std::string_view stored) {
  if (stored.size() == 8 && IsCalendarDate(stored)) return {Validity::Valid, Invalid::None};
  std::string_view date = WithoutTrailingBlanks(stored);
  if (WithoutBlanks(date).empty() || date == "00000000") return {};
  bool eightDigits = date.size() == 8 && std::all_of(date.begin(), date.end(), IsDigit);
  return {Validity::Invalid, eightDigits ? Invalid::NotADate : Invalid::NotEightDigits};
}

Validity CheckLogical(std::string_view stored) {
  if (stored.empty() || stored[0] == ' ' || stored[0] == '\0') return Validity::Blank;
  if (TruthOf(stored) != kUnknown || stored[0] == '?') return Validity::Valid;
  return Validity::Invalid;
}

NumberDigits DigitsOf(std::string_view plain) {
  if (!plain.empty() && plain[0] == '-') plain.remove_prefix(1);
  std::size_t point = plain.find('.');
  NumberDigits digits;
  digits.whole = std::min(point, plain.size());
  if (point != std::string_view::npos) {
    std::string_view fraction = plain.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    digits.decimals = fraction.size();
  }
  return digits;
}

int CompareNumbers(std::string_view a, std::string_view b) {
  auto isZero = [](std::string_view n) { return std::none_of(n.begin(), n.end(), [](char c) { return c >= '1' && c <= '9'; }); };
  bool negativeA = !a.empty() && a[0] == '-' && !isZero(a);
  bool negativeB = !b.empty() && b[0] == '-' && !isZero(b);
  if (negativeA != negativeB) return negativeA ? -1 : 1;
  if (!a.empty() && a[0] == '-') a.remove_prefix(1);
  if (!b.empty() && b[0] == '-') b.remove_prefix(1);
  // Magnitudes: the longer whole part is larger (no leading zeros in the plain form), then digit by digit.
  auto wholeOf = [](std::string_view n) { return n.substr(0, std::min(n.find('.'), n.size())); };
  auto fractionOf = [](std::string_view n) {
    std::size_t point = n.find('.');
    return point == std::string_view::npos ? std::string_view() : n.substr(point + 1);
  };
  std::string_view wholeA = wholeOf(a), wholeB = wholeOf(b);
  int magnitude = 0;
  if (wholeA.size() != wholeB.size()) {
    magnitude = wholeA.size() < wholeB.size() ? -1 : 1;
  } else if (int c = wholeA.compare(wholeB); c != 0) {
    magnitude = c < 0 ? -1 : 1;
  } else {
    std::string_view fractionA = fractionOf(a), fractionB = fractionOf(b);
    std::size_t length = std::max(fractionA.size(), fractionB.size());
    for (std::size_t i = 0; i < length && magnitude == 0; ++i) {
      char x = i < fractionA.size() ? fractionA[i] : '0';
      char y = i < fractionB.size() ? fractionB[i] : '0';
      if (x != y) magnitude = x < y ? -1 : 1;
    }
  }
  return negativeA ? -magnitude : magnitude;
}

}  // namespace vorn
