#pragma once
// The one clock of the notification system: local "now", the local zone's offset and, through
// DateTime, the weekday. Tests freeze it at a chosen local time and zone and move it by hand.
#include <cstdint>

#include "game/notifications/notification_date_time.h"

namespace Olvane::GameServices::LocalNotificationSystem {

class NotificationClock {
 public:
  static DateTime Now();          // local wall-clock time
  static int64_t UtcNowUnixMs();  // the same instant, in milliseconds since 1970 UTC
  static int UtcOffsetMinutes();  // local time minus UTC, now

  // Freezes the clock at `localNow` in a zone `utcOffsetMinutes` ahead of UTC.
  static void SetForTesting(DateTime localNow, int utcOffsetMinutes);
  static void AdvanceForTesting(double seconds);
  static void UseSystemClock();
  static bool frozen();
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
