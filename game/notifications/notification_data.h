#pragma once
// The configured notifications: one NotificationData per reminder, listed in the
// NotificationConfig document.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"  // before fields.h, which needs Object complete
#include "engine/serialize/fields.h"

namespace Olvane::GameServices::LocalNotificationSystem {

enum class NotificationPriority { Low = 0, Medium = 1, High = 2 };
enum class WindowFullBehavior { Cancel = 0, ForceToWindow = 1, TryNextDay = 2 };
enum class AppRestartBehavior { Cancel = 0, DontCancel = 1 };
enum class WeekdayOption { AllDays = 0, Weekdays = 1, Weekends = 2 };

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

}  // namespace Olvane::GameServices::LocalNotificationSystem

namespace ampere {
template <>
struct EnumNames<Olvane::GameServices::LocalNotificationSystem::NotificationPriority> {
  using E = Olvane::GameServices::LocalNotificationSystem::NotificationPriority;
  static constexpr std::pair<const char*, E> values[] = {
      {"Low", E::Low}, {"Medium", E::Medium}, {"High", E::High}};
};
template <>
struct EnumNames<Olvane::GameServices::LocalNotificationSystem::WindowFullBehavior> {
  using E = Olvane::GameServices::LocalNotificationSystem::WindowFullBehavior;
  static constexpr std::pair<const char*, E> values[] = {
      {"Cancel", E::Cancel}, {"ForceToWindow", E::ForceToWindow}, {"TryNextDay", E::TryNextDay}};
};
template <>
struct EnumNames<Olvane::GameServices::LocalNotificationSystem::AppRestartBehavior> {
  using E = Olvane::GameServices::LocalNotificationSystem::AppRestartBehavior;
  static constexpr std::pair<const char*, E> values[] = {{"Cancel", E::Cancel},
                                                         {"DontCancel", E::DontCancel}};
};
template <>
struct EnumNames<Olvane::GameServices::LocalNotificationSystem::WeekdayOption> {
  using E = Olvane::GameServices::LocalNotificationSystem::WeekdayOption;
  static constexpr std::pair<const char*, E> values[] = {
      {"AllDays", E::AllDays}, {"Weekdays", E::Weekdays}, {"Weekends", E::Weekends}};
};
}  // namespace ampere
