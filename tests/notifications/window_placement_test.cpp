/*
 * Checks the two static calculations behind window placement, the next allowed time and the key
 * that counts a window's day, with plain tables of dates. They need no world, service or clock, so
 * these are plain TESTs that take only At and the type names from the fixture.
 */
#include <gtest/gtest.h>

#include "tests/notifications/notification_fixture.h"

namespace notifications_test {
namespace {

// 14 March 2025 is a Friday.
TEST(WindowPlacement, FindNextWindowTime) {
  // `min` is the earliest acceptable time and is returned unchanged when it lies inside the
  // window. The end hour is inclusive to the second: 21:00:00 stays, 21:00:01 moves to 09:00 next
  // day. Hours 30 and 40 both become 23, so 10:00 moves to 23:00.
  struct Case {
    const char* what;
    int start, end;
    WeekdayOption days;
    DateTime min;
    DateTime expected;
  } cases[] = {
      {"before the window", 9, 21, WeekdayOption::AllDays, At(14, 8, 30), At(14, 9)},
      {"inside", 9, 21, WeekdayOption::AllDays, At(14, 12, 15), At(14, 12, 15)},
      {"at the end hour", 9, 21, WeekdayOption::AllDays, At(14, 21), At(14, 21)},
      {"just after", 9, 21, WeekdayOption::AllDays, At(14, 21, 0, 1), At(15, 9)},
      {"weekdays, from Saturday", 9, 21, WeekdayOption::Weekdays, At(15, 10), At(17, 9)},
      {"weekdays, Friday night", 9, 21, WeekdayOption::Weekdays, At(14, 21, 30), At(17, 9)},
      {"weekends, Friday night", 9, 21, WeekdayOption::Weekends, At(14, 22), At(15, 9)},
      {"weekends, Friday morning", 9, 21, WeekdayOption::Weekends, At(14, 8), At(15, 9)},
      {"weekends, Sunday night", 9, 21, WeekdayOption::Weekends, At(16, 22), At(22, 9)},
      {"weekends, Saturday inside", 9, 21, WeekdayOption::Weekends, At(15, 11), At(15, 11)},
      // Hours outside 0-23 are taken as the nearest valid hour.
      {"hours too large", 30, 40, WeekdayOption::AllDays, At(14, 10), At(14, 23)},
      {"hour below zero", -2, 5, WeekdayOption::AllDays, At(14, 3), At(14, 3)},
  };
  for (auto& c : cases)
    EXPECT_EQ(
        LocalNotificationManager::FindNextWindowTime({"day", c.start, c.end, 1, c.days}, c.min).ToString(),
        c.expected.ToString())
        << c.what;
}

TEST(WindowPlacement, WindowDayKeyHasFixedDigits) {
  // Year 987 is padded to 0987, so the date part keeps eight digits.
  EXPECT_EQ(LocalNotificationManager::WindowDayKey({"evening", 18, 21}, At(14, 19)), "evening_20250314");
  EXPECT_EQ(LocalNotificationManager::WindowDayKey({"m", 9, 10}, DateTime::FromParts(987, 1, 2, 9)),
            "m_09870102");
}

}  // namespace
}  // namespace notifications_test
