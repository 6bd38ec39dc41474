#pragma once
// Named daily time windows a notification may be placed in (NotificationTimeWindowConfig).
#include <string>
#include <vector>

#include "game/notifications/notification_data.h"
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

struct NotificationTimeWindow {
  std::string name;
  int startHour = 0;  // whole local hours; the window runs from startHour:00 to endHour:00
  int endHour = 0;
  int maxNotifications = 1;  // per window and day
  WeekdayOption weekdayOption = WeekdayOption::AllDays;

  void Visit(ampere::Fields& f) {
    f("name", name)("startHour", startHour)("endHour", endHour)("maxNotifications", maxNotifications)(
        "weekdayOption", weekdayOption);
  }
};

struct NotificationTimeWindowConfig {
  std::vector<NotificationTimeWindow> windows;

  void Visit(ampere::Fields& f) { f("windows", windows); }
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
