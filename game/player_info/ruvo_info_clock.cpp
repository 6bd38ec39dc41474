/*
 * Supplies the current time, the UTC offset and calendar dates, with the time and the offset open
 * to being fixed by the caller. One state behind a mutex holds both as optionals; when one is
 * unset, the system clock or time zone answers instead. ToDateTime splits milliseconds into date
 * fields, and DayNumber builds on it for local days.
 */
#include "game/player_info/ruvo_info_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace Korrin::ZelkPlugins {
namespace {

struct ClockState {
  std::mutex mutex;
  std::optional<long long> fixedNow;
  std::optional<int> offsetMinutes;
};

ClockState& state() {
  // A function-local static is built on first use, so the clock also works while other static
  // objects are being set up.
  static ClockState s;
  return s;
}

// Rounds down instead of toward zero, which times before 1970 need: FloorDiv(-1, 1000) is -1,
// where plain division gives 0.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int SystemOffsetMinutes(long long unixMillis) {
  std::time_t t = static_cast<std::time_t>(FloorDiv(unixMillis, 1000));
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  // tm_gmtoff is in seconds east of UTC, so 7200 gives 120.
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

std::string RuvoDateTime::ToString() const {
  char buf[64];
  if (!isLocal) {
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", year, month, day, hour, minute,
                  second, millisecond);
  } else {
    // The sign is printed on its own, so the digits come from the absolute value: -210 becomes
    // -03:30.
    int off = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", year, month, day, hour,
                  minute, second, millisecond, utcOffsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
  }
  return buf;
}

long long RuvoInfoClock::NowMillis() {
  {
    std::lock_guard lock(state().mutex);
    if (state().fixedNow) return *state().fixedNow;
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void RuvoInfoClock::SetNow(long long unixMillis) {
  std::lock_guard lock(state().mutex);
  state().fixedNow = unixMillis;
}

void RuvoInfoClock::Advance(long long millis) {
  // NowMillis takes the lock itself, and std::mutex is not recursive, so it must not be held here.
  // If no time was fixed, the clock now stands still at the system time plus millis.
  long long now = NowMillis();
  SetNow(now + millis);
}

void RuvoInfoClock::UseSystemTime() {
  std::lock_guard lock(state().mutex);
  state().fixedNow.reset();
}

void RuvoInfoClock::SetUtcOffsetMinutes(int minutes) {
  std::lock_guard lock(state().mutex);
  state().offsetMinutes = minutes;
}

void RuvoInfoClock::UseSystemTimeZone() {
  std::lock_guard lock(state().mutex);
  state().offsetMinutes.reset();
}

int RuvoInfoClock::UtcOffsetMinutesAt(long long unixMillis) {
  {
    std::lock_guard lock(state().mutex);
    if (state().offsetMinutes) return *state().offsetMinutes;
  }
  return SystemOffsetMinutes(unixMillis);
}

RuvoDateTime RuvoInfoClock::ToDateTime(long long unixMillis, bool local) {
  using namespace std::chrono;
  RuvoDateTime out;
  out.unixMillis = unixMillis;
  out.isLocal = local;
  out.utcOffsetMinutes = local ? UtcOffsetMinutesAt(unixMillis) : 0;
  // Shifting by the offset lets the UTC calendar steps below produce local fields; unixMillis in
  // the result stays unshifted.
  long long wall = unixMillis + out.utcOffsetMinutes * 60000LL;
  long long dayIndex = FloorDiv(wall, 86400000LL);
  // Rounding the day down keeps this within 0 to 86399999: a wall of -1 gives day -1 at
  // 23:59:59.999.
  long long inDay = wall - dayIndex * 86400000LL;
  year_month_day ymd{sys_days{days{dayIndex}}};
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  out.hour = static_cast<int>(inDay / 3600000);
  out.minute = static_cast<int>(inDay / 60000 % 60);
  out.second = static_cast<int>(inDay / 1000 % 60);
  out.millisecond = static_cast<int>(inDay % 1000);
  return out;
}

int RuvoInfoClock::DayNumber(int daysAgo) {
  using namespace std::chrono;
  RuvoDateTime today = ToDateTime(NowMillis(), true);
  // Calendar days, not 24-hour steps, so a daylight-saving change never skips or repeats a day.
  sys_days date = sys_days{year{today.year} / today.month / today.day} - days{daysAgo};
  year_month_day ymd{date};
  int yy = (static_cast<int>(ymd.year()) % 100 + 100) % 100;
  // 5 March 2024 becomes 240000 + 300 + 5 = 240305. Being an integer, it has no leading zero: the
  // same day in 2007 is 70305.
  return yy * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(ymd.day()));
}

}  // namespace Korrin::ZelkPlugins
