// The Gregorian calendar's days, for the checks of stored dates: kept inline, as the exports check a date
// in every record.
#pragma once

namespace vorn {

// Whether `day` is a day of `month` (1 to 12) in `year`.
constexpr bool IsCalendarDay(unsigned year, unsigned month, unsigned day) {
  constexpr unsigned kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  return month != 2 || day < 29 || (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace vorn
