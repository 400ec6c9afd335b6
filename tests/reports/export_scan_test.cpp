// The exports' byte checks against plain rules: which eight digits are a calendar day, as the standard
// library's calendar says.
#include "reports/export_scan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace vorn {
namespace {

TEST(IsCalendarDate, AgreesWithTheStandardCalendar) {
  // Leap and common years, century years of both kinds, the first and last years and year 0; every pair of
  // digits for month and day, so every month end and every impossible month.
  for (int year : {0, 1, 4, 99, 100, 1600, 1700, 1900, 1999, 2000, 2023, 2024, 2100, 2400, 9996, 9999}) {
    for (int month = 0; month <= 99; ++month) {
      for (int day = 0; day <= 99; ++day) {
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
        std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
        ASSERT_EQ(IsCalendarDate(text), year >= 1 && date.ok()) << text;
      }
    }
  }
}

TEST(IsCalendarDate, WantsEightDigits) {
  for (const char* text : {"", "2024010", "202401011", "2024 101", " 0240101", "2024010a", "2024-1-1", "\xb2" "0240101",
                           "/0240101", ":0240101", "2024010:"})
    EXPECT_FALSE(IsCalendarDate(text)) << text;
}

}  // namespace
}  // namespace vorn
