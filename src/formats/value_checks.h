// Whether a stored value is blank, a value of its field's type or invalid, and if invalid, why: the rules
// by which the table check counts, kept beside the decoders the exports use (field_values.h) so that the
// two never disagree on what a value is. A value the check calls invalid is one the JSON export writes as
// null although its bytes are not blank, a date it writes as the stored text, or a number in exponent form
// (which the exports still write as a number).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// Why a value is invalid, by kind of field.
enum class Invalid : std::uint8_t {
  None,
  // numbers
  Overflow,  // every byte "*": the writer's mark for a value too wide for the field
  Comma,     // a comma where the point belongs ("1,5")
  Exponent,  // "1.E+3": a number, but not in the field's fixed form
  Bare,      // a sign or a point and no digit
  Text,      // anything else
  Nul,       // a NUL among the digits or inside a text (NULs after them are padding)
  // dates
  NotEightDigits,
  NotADate,  // eight digits that name no day
  // logicals
  BadLetter,  // a byte other than T t Y y F f N n ? and blank
  // texts
  UndefinedBytes,  // bytes the code page does not define, or invalid UTF-8 in a UTF-8 table
  // binary date-times
  OutsideCalendar,
};
constexpr std::size_t kInvalidKinds = 12;

// The name of a kind in the JSON report ("overflow", "notEightDigits") and its words in the text report.
std::string_view InvalidName(Invalid kind);
std::string_view InvalidWords(Invalid kind);

enum class Validity : std::uint8_t { Blank, Valid, Invalid };

// A number field's bytes. When valid, `plain` is the number as the exports write it (PlainNumber).
struct NumberCheck {
  Validity validity = Validity::Blank;
  Invalid why = Invalid::None;
  std::string plain;
};
NumberCheck CheckNumber(std::string_view stored);

// A date field's bytes: blank when only blanks and NULs, or "00000000"; valid when eight digits naming a
// day; otherwise invalid (so "       0", which writers leave for no date, is invalid: it is not eight digits).
struct DateCheck {
  Validity validity = Validity::Blank;
  Invalid why = Invalid::None;
};
DateCheck CheckDate(std::string_view stored);

// A logical's byte: blank (a blank, a NUL or nothing), valid (the letters and "?") or a bad letter.
Validity CheckLogical(std::string_view stored);

// Compares two numbers in their plain form (PlainNumber: optional minus, digits, optional point and
// digits) by value, never through a binary float: less than zero, zero or more than zero.
int CompareNumbers(std::string_view a, std::string_view b);

// Digits before the point and digits after it (trailing zeros not counted) of a number in its plain form.
struct NumberDigits {
  std::size_t whole = 0;
  std::size_t decimals = 0;
};
NumberDigits DigitsOf(std::string_view plain);

}  // namespace vorn
