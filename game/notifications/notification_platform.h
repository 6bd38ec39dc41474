#pragma once
// The notification back end the scheduler reaches the phone's notifications through.
#include <functional>
#include <string>

#include "game/notifications/notification_data.h"
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

class INotificationPlatform {
 public:
  using ReceivedCallback = std::function<void(const std::string& identifier, const std::string& state)>;
  using LaunchCallback = std::function<void(const std::string& identifier)>;

  virtual ~INotificationPlatform() = default;
  virtual void Initialize() = 0;
  // Ends in the first frame in which the back end is initialised.
  virtual ampere::Routine WaitForInitialization() = 0;
  virtual void RequestPermission() = 0;
  virtual void CreateNotificationChannel() = 0;
  virtual void ScheduleNotification(const NotificationData& data, int fireInSeconds) = 0;
  virtual void CancelNotification(const std::string& identifier) = 0;
  virtual void CancelAllNotifications() = 0;
  virtual void ClearDeliveredNotifications() = 0;
  virtual void SetNotificationReceivedCallback(ReceivedCallback onNotificationReceived) = 0;
  virtual void CheckForLaunchNotification(LaunchCallback onLaunchNotification) = 0;
  virtual std::string GetPermissionStatus() = 0;  // "granted" or "denied"
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
