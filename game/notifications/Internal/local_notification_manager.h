/*
 * Declares the engine component that holds the scheduling state: placements grouped under a string
 * key, the list of locked identifiers, and the back end it owns through a unique_ptr.
 * LocalNotifications creates it on an object kept across scene loads, calls Initialize right after
 * adding it, and then forwards game calls such as ScheduleNotificationById and CancelNotification
 * to it. The members used for tests and the debug dump read that same state without handing over
 * ownership.
 */
#pragma once
// The reminder scheduler: places configured notifications inside daily time windows, locks
// every identifier it has scheduled, and hands the notifications to the back end.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/notifications/notification_analytics.h"
#include "game/notifications/notification_data.h"
#include "game/notifications/notification_date_time.h"
#include "game/notifications/notification_platform.h"
#include "game/notifications/notification_time_window.h"
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

class LocalNotificationManager : public ampere::Behaviour {
 public:
  static constexpr const char* PREFS_LOCKED_FIRETIMES_KEY = "LN_LockedFireTimes";
  static inline bool DebugLogsEnabled = false;

  LocalNotificationManager();
  ~LocalNotificationManager() override;

  void Initialize();
  void ScheduleNotificationById(const std::string& notificationId, int fireInSeconds);
  void CancelNotification(const std::string& identifier);
  void CancelNotifications(AppRestartBehavior appRestartBehavior);
  void RequestPermission();
  std::string GetPermissionStatus();
  void SetNotificationReceivedCallback(INotificationPlatform::ReceivedCallback callback);
  void CheckForLaunchNotification(INotificationPlatform::LaunchCallback callback);
  void ClearDeliveredNotifications();

  void ScheduleNotification(const NotificationData& data);
  // An empty optional stands for no fire time, so a caller must test the result before reading a
  // DateTime from it.
  std::optional<DateTime> GetScheduledFireTimeForWindow(const NotificationTimeWindow& window,
                                                        int requestedFireInSeconds,
                                                        const std::string& identifier,
                                                        WindowFullBehavior windowFullBehavior);
  // Static, so it works without an instance and is given no placements or locks to look at; the
  // window and the minimum time are its inputs.
  static DateTime FindNextWindowTime(const NotificationTimeWindow& window, DateTime minFireTime);
  int AutoScheduleFromConfig(const NotificationConfig* config);
  void CancelGroupNotifications(const NotificationConfig* config, const std::string& groupId);
  void LoadLockedFireTimes();
  void LockFireTime(const std::string& identifier, DateTime fireTime);

  static void LogAnalytics(const std::string& eventType, const AnalyticsParams& extraParams);
  static void Log(const std::string& message);

  // For inspection (tests, the debug dump).
  const std::vector<std::pair<std::string, DateTime>>& lockedFireTimes() const { return _lockedFireTimes; }
  bool IsLocked(const std::string& identifier) const;
  // Lends the back end and keeps ownership: the pointer is null while none is held, and must not
  // be deleted or used after this object is gone.
  INotificationPlatform* platform() const { return _notificationPlatform.get(); }
  size_t CountInWindowDay(const std::string& windowDayKey) const;
  static std::string WindowDayKey(const NotificationTimeWindow& window, DateTime fireTime);

 private:
  ampere::Routine InitializationRoutine();
  std::string LockRecordText() const;

  // Walking this map goes in sorted key order, not in the order the keys were added.
  std::map<std::string, std::vector<std::pair<DateTime, NotificationData>>> _scheduledPerWindow;
  // In the order identifiers were first locked.
  std::vector<std::pair<std::string, DateTime>> _lockedFireTimes;
  std::unique_ptr<INotificationPlatform> _notificationPlatform;
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
