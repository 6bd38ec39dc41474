/*
 * Converts between tick counts and calendar dates by way of a whole day number. FromParts turns a
 * date into days since 1970 and shifts them by kEpochDays to count from year 1; the date getters
 * go the other way through CivilOf. DayNumber rounds down, which keeps date, time of day and
 * weekday in step for negative ticks as well.
 */
#include "game/notifications/notification_date_time.h"

#include <cmath>
#include <cstdio>

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {

// Days between 0001-01-01 and 1970-01-01.
constexpr int64_t kEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day comes last.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day within the March-based year: 1 March gives 0 and 1 January gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + static_cast<int64_t>(doe) - 719'468;
}

struct Civil {
  int year;
  unsigned month;
  unsigned day;
};

Civil CivilFromDays(int64_t z) {
  z += 719'468;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const unsigned doe = static_cast<unsigned>(z - era * 146'097);
  // The correction terms keep a leap day in its own year: day 1460 of an era gives (1460 - 1) /
  // 365 = 3, where plain division would give 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), m, d};
}

int64_t DayNumber(int64_t ticks) {
  int64_t days = ticks / DateTime::kTicksPerDay;
  // Division truncates toward zero, so a negative remainder means one day less: tick -1 belongs to
  // day -1, not day 0.
  if (ticks % DateTime::kTicksPerDay < 0) --days;
  return days;
}

Civil CivilOf(int64_t ticks) { return CivilFromDays(DayNumber(ticks) - kEpochDays); }

}  // namespace

const char* DayOfWeekName(DayOfWeek day) {
  static const char* const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  return names[static_cast<int>(day)];
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDays;
  return DateTime(days * kTicksPerDay + ((hour * 60LL + minute) * 60 + second) * kTicksPerSecond);
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return static_cast<int>(CivilOf(ticks_).month); }
int DateTime::Day() const { return static_cast<int>(CivilOf(ticks_).day); }

int64_t DateTime::TimeOfDayTicks() const { return ticks_ - DayNumber(ticks_) * kTicksPerDay; }

DayOfWeek DateTime::Weekday() const {
  // 1 January of year 1 was a Monday.
  int64_t w = (DayNumber(ticks_) + 1) % 7;
  // The remainder can be negative: day -2 gives -1, and adding 7 makes it 6, Saturday.
  if (w < 0) w += 7;
  return static_cast<DayOfWeek>(w);
}

DateTime DateTime::AddSeconds(double seconds) const {
  return DateTime(ticks_ + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)));
}

std::string DateTime::ToString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                Second());
  return buf;
}

std::string DateTime::DateKey() const {
  Civil c = CivilOf(ticks_);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", c.year, c.month, c.day);
  return buf;
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
