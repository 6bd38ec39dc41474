/*
 * Defines plain records that describe themselves to the engine's Fields through Visit, together
 * with the enums used to configure them. NotificationConfig owns its reminders by value in a
 * vector, and each reminder has a Visit of its own. WeekdayOption is not used by these records;
 * the time windows in notification_time_window.h take it from here.
 */
#pragma once
// The configured notifications: one NotificationData per reminder, listed in the
// NotificationConfig document.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

// The explicit numbers keep the existing values fixed when an enumerator is added or moved.
enum class NotificationPriority { Low = 0, Medium = 1, High = 2 };
enum class WindowFullBehavior { Cancel = 0, ForceToWindow = 1, TryNextDay = 2 };
enum class AppRestartBehavior { Cancel = 0, DontCancel = 1 };
enum class WeekdayOption { AllDays = 0, Weekdays = 1, Weekends = 2 };

// A default-constructed reminder already carries placeholder texts, a delay of 60 seconds, medium
// priority and Cancel for both behaviours, and it is not auto-scheduled.
struct NotificationData {
  std::string identifier = "notification_001";
  std::string titleKey = "Notification Title";
  std::string descriptionKey = "Notification body text";
  std::string smallIconName;
  std::string largeIconName;
  int fireInSeconds = 60;
  bool autoSchedule = false;
  NotificationPriority priority = NotificationPriority::Medium;
  std::string timeWindowName;
  WindowFullBehavior windowFullBehavior = WindowFullBehavior::Cancel;
  AppRestartBehavior appRestartBehavior = AppRestartBehavior::Cancel;
  std::string notes;
  std::string groupId;

  void Visit(ampere::Fields& f);
};

struct NotificationConfig {
  bool debugLogsEnabled = false;
  std::vector<NotificationData> notifications;

  void Visit(ampere::Fields& f) { f("debugLogsEnabled", debugLogsEnabled)("notifications", notifications); }
};

// Pairs each enumerator with its text; a new enumerator needs a pair here as well.
AMPERE_ENUM_NAMES(NotificationPriority, {"Low", NotificationPriority::Low},
                  {"Medium", NotificationPriority::Medium}, {"High", NotificationPriority::High})
AMPERE_ENUM_NAMES(WindowFullBehavior, {"Cancel", WindowFullBehavior::Cancel},
                  {"ForceToWindow", WindowFullBehavior::ForceToWindow},
                  {"TryNextDay", WindowFullBehavior::TryNextDay})
AMPERE_ENUM_NAMES(AppRestartBehavior, {"Cancel", AppRestartBehavior::Cancel},
                  {"DontCancel", AppRestartBehavior::DontCancel})
AMPERE_ENUM_NAMES(WeekdayOption, {"AllDays", WeekdayOption::AllDays}, {"Weekdays", WeekdayOption::Weekdays},
                  {"Weekends", WeekdayOption::Weekends})

}  // namespace Olvane::GameServices::LocalNotificationSystem
