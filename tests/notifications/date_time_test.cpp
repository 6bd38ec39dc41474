/*
 * Checks the date type used for notifications and the clock that supplies it. Dates are compared
 * with known tick counts, keys and weekdays, and the clock is frozen at a local time with a UTC
 * offset and then moved by hand. The frozen time is static, so the clock test ends by going back
 * to the system clock.
 */
#include <gtest/gtest.h>

#include "game/notifications/notification_clock.h"
#include "game/notifications/notification_date_time.h"

namespace {
using namespace Olvane::GameServices::LocalNotificationSystem;

// A tick is 100 nanoseconds, counted from 1 January of year 1. The two March rows are one day
// apart, which is 864,000,000,000 ticks.
TEST(DateTime, TicksKeysAndWeekdays) {
  struct Case {
    DateTime t;
    int64_t ticks;
    const char* key;
    DayOfWeek day;
  } cases[] = {
      {DateTime::FromParts(1, 1, 1), 0, "00010101", DayOfWeek::Monday},
      {DateTime::FromParts(2025, 3, 14, 9), 638775396000000000, "20250314", DayOfWeek::Friday},
      {DateTime::FromParts(2025, 3, 15, 9), 638776260000000000, "20250315", DayOfWeek::Saturday},
      {DateTime::FromParts(2024, 2, 29, 23, 59, 59), 638448479990000000, "20240229", DayOfWeek::Thursday},
      {DateTime::FromParts(2000, 1, 2), 630823680000000000, "20000102", DayOfWeek::Sunday},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.t.Ticks(), c.ticks) << c.key;
    EXPECT_EQ(c.t.DateKey(), c.key);
    EXPECT_EQ(c.t.Weekday(), c.day) << c.key;
    // Rebuilds the value from its midnight and its hour, minute and second, so an error in any of
    // these parts shows up.
    EXPECT_EQ(DateTime(c.ticks).Date().AddHours(c.t.Hour()).AddSeconds(c.t.Minute() * 60 + c.t.Second()),
              c.t);
  }
  EXPECT_EQ(DateTime::FromParts(2025, 12, 31, 23).AddHours(2).ToString(), "2026-01-01 01:00:00");
}

TEST(NotificationClock, FrozenClockKeepsLocalAndUtcTogether) {
  // The offset is in minutes: local 10:00 with 60 is 09:00 UTC.
  NotificationClock::SetForTesting(DateTime::FromParts(2025, 3, 14, 10), 60);
  // 09:00 UTC on 14 March 2025.
  EXPECT_EQ(NotificationClock::UtcNowUnixMs(), 1741942800000);
  // The half second is missing from the text, which shows whole seconds, but the millisecond value
  // keeps it: 90.5 s adds 90500.
  NotificationClock::AdvanceForTesting(90.5);
  EXPECT_EQ(NotificationClock::Now().ToString(), "2025-03-14 10:01:30");
  EXPECT_EQ(NotificationClock::UtcNowUnixMs(), 1741942890500);
  NotificationClock::UseSystemClock();
  EXPECT_FALSE(NotificationClock::frozen());
  EXPECT_GT(NotificationClock::Now().Year(), 2000);
}

}  // namespace
