/*
 * Supplies local time, UTC time and the zone offset from either the system clock or a frozen state
 * set by tests. Both sources count in ticks of 100 ns, and the frozen state stores local time, so
 * UTC is derived by taking the offset away.
 */
#include "game/notifications/notification_clock.h"

#include <chrono>
#include <ctime>

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {

struct ClockState {
  bool frozen = false;
  DateTime localNow;
  int offsetMinutes = 0;
};

ClockState& clockState() {
  static ClockState s;
  return s;
}

// Ticks of 1970-01-01 00:00.
const int64_t kUnixEpochTicks = DateTime::FromParts(1970, 1, 1).Ticks();

struct SystemNow {
  int64_t unixTicks;  // UTC, 100 ns
  int offsetMinutes;
};

SystemNow ReadSystem() {
  using namespace std::chrono;
  auto now = system_clock::now();
  int64_t unixTicks =
      duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(unixTicks / DateTime::kTicksPerSecond);
  std::tm local{};
  localtime_r(&secs, &local);
  // tm_gmtoff is in seconds, so 19800 becomes 330 minutes. It is read for this very instant and
  // therefore follows daylight saving.
  return {unixTicks, static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace

DateTime NotificationClock::Now() {
  if (clockState().frozen) return clockState().localNow;
  SystemNow s = ReadSystem();
  return DateTime(kUnixEpochTicks + s.unixTicks + s.offsetMinutes * 60 * DateTime::kTicksPerSecond);
}

int64_t NotificationClock::UtcNowUnixMs() {
  if (clockState().frozen) {
    const ClockState& c = clockState();
    // Reverses the sum in Now: a frozen 1970-01-01 02:00 with an offset of 120 gives 0. Dividing
    // by 10,000 then turns ticks into milliseconds.
    int64_t utcTicks =
        c.localNow.Ticks() - kUnixEpochTicks - c.offsetMinutes * 60 * DateTime::kTicksPerSecond;
    return utcTicks / 10'000;
  }
  return ReadSystem().unixTicks / 10'000;
}

int NotificationClock::UtcOffsetMinutes() {
  if (clockState().frozen) return clockState().offsetMinutes;
  return ReadSystem().offsetMinutes;
}

void NotificationClock::SetForTesting(DateTime localNow, int utcOffsetMinutes) {
  clockState() = {true, localNow, utcOffsetMinutes};
}

void NotificationClock::AdvanceForTesting(double seconds) {
  // Has no effect while the system clock is in use.
  if (clockState().frozen) clockState().localNow = clockState().localNow.AddSeconds(seconds);
}

void NotificationClock::UseSystemClock() { clockState() = {}; }

bool NotificationClock::frozen() { return clockState().frozen; }

}  // namespace Olvane::GameServices::LocalNotificationSystem
