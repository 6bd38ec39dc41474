#pragma once
// The one clock of the player-info records: the current instant and the time zone that day
// numbers and local date-times use. Tests fix both.
#include <optional>
#include <string>

namespace Korrin::ZelkPlugins {

// A calendar date and time of day, in local time or UTC.
struct RuvoDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  int utcOffsetMinutes = 0;  // 0 for UTC
  bool isLocal = false;
  long long unixMillis = 0;  // the instant it names

  // "2025-03-14T09:30:00.000+01:00" (local) or "2025-03-14T08:30:00.000Z" (UTC).
  std::string ToString() const;
  bool operator==(const RuvoDateTime&) const = default;
};

class RuvoInfoClock {
 public:
  static long long NowMillis();              // Unix epoch milliseconds
  static void SetNow(long long unixMillis);  // freezes the clock at that instant
  static void Advance(long long millis);     // moves a frozen clock
  static void UseSystemTime();

  // Local time as a fixed offset from UTC (east positive); by default the system's zone.
  static void SetUtcOffsetMinutes(int minutes);
  static void UseSystemTimeZone();
  static int UtcOffsetMinutesAt(long long unixMillis);

  // The local date of today minus `daysAgo` calendar days as the integer yyMMdd (250314).
  static int DayNumber(int daysAgo);
  static RuvoDateTime ToDateTime(long long unixMillis, bool local);
};

}  // namespace Korrin::ZelkPlugins
