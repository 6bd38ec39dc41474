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

ClockState& state() {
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
  return {unixTicks, static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace

DateTime NotificationClock::Now() {
  if (state().frozen) return state().localNow;
  SystemNow s = ReadSystem();
  return DateTime(kUnixEpochTicks + s.unixTicks + s.offsetMinutes * 60 * DateTime::kTicksPerSecond);
}

int64_t NotificationClock::UtcNowUnixMs() {
  if (state().frozen) {
    const ClockState& c = state();
    int64_t utcTicks =
        c.localNow.Ticks() - kUnixEpochTicks - c.offsetMinutes * 60 * DateTime::kTicksPerSecond;
    return utcTicks / 10'000;
  }
  return ReadSystem().unixTicks / 10'000;
}

int NotificationClock::UtcOffsetMinutes() {
  if (state().frozen) return state().offsetMinutes;
  return ReadSystem().offsetMinutes;
}

void NotificationClock::SetForTesting(DateTime localNow, int utcOffsetMinutes) {
  state() = {true, localNow, utcOffsetMinutes};
}

void NotificationClock::AdvanceForTesting(double seconds) {
  if (state().frozen) state().localNow = state().localNow.AddSeconds(seconds);
}

void NotificationClock::UseSystemClock() { state() = {}; }

bool NotificationClock::frozen() { return state().frozen; }

}  // namespace Olvane::GameServices::LocalNotificationSystem
