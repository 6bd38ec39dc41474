#pragma once
// Local wall-clock date-times with a resolution of 100 ns. The tick count is the number of
// 100 ns intervals since 00:00 on 1 January of year 1 (proleptic Gregorian), as the lock
// record stores it.
#include <cstdint>
#include <string>

namespace Olvane::GameServices::LocalNotificationSystem {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
const char* DayOfWeekName(DayOfWeek day);

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;

  DateTime() = default;
  explicit DateTime(int64_t ticks) : ticks_(ticks) {}
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(TimeOfDayTicks() / (kTicksPerSecond * 3600)); }
  int Minute() const { return static_cast<int>(TimeOfDayTicks() / (kTicksPerSecond * 60) % 60); }
  int Second() const { return static_cast<int>(TimeOfDayTicks() / kTicksPerSecond % 60); }
  DayOfWeek Weekday() const;
  DateTime Date() const { return DateTime(ticks_ - TimeOfDayTicks()); }
  int64_t TimeOfDayTicks() const;

  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(int days) const { return DateTime(ticks_ + days * kTicksPerDay); }
  DateTime AddHours(int hours) const { return DateTime(ticks_ + hours * kTicksPerSecond * 3600); }

  // "yyyy-MM-dd HH:mm:ss", fixed digits.
  std::string ToString() const;
  // "yyyyMMdd", fixed digits whatever the locale.
  std::string DateKey() const;

  auto operator<=>(const DateTime&) const = default;

 private:
  int64_t ticks_ = 0;
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
