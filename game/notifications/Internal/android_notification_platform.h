#pragma once
// The notification back end on the phone's notification service: permission flow, the default
// channel, sends and cancels by identifier (remembered across runs), deliveries and launches.
#include <map>
#include <string>

#include "game/notifications/notification_platform.h"
#include "platform/engine.h"

namespace ampere {
class NotificationService;
struct ArrivedNotification;
}  // namespace ampere

namespace Olvane::GameServices::LocalNotificationSystem {

class AndroidNotificationPlatform : public INotificationPlatform {
 public:
  static constexpr const char* POST_NOTIFICATIONS_PERMISSION = "android.permission.POST_NOTIFICATIONS";
  // Counted in unscaled time by PermissionRoutine; once it has passed, initialization completes
  // without the permission.
  static constexpr float PERMISSION_WAIT_TIMEOUT_SECONDS = 10.0f;
  static constexpr const char* PREFS_SCHEDULED_KEY = "LN_ScheduledNotifications";
  static constexpr const char* CHANNEL_ID = "default_channel";

  AndroidNotificationPlatform();
  ~AndroidNotificationPlatform() override;

  // The behaviour that runs this back end's timed routines; set before Initialize.
  void SetRoutineRunner(ampere::Behaviour* runner) { _runner = runner; }

  void Initialize() override;
  ampere::Routine WaitForInitialization() override;
  void RequestPermission() override;
  void CreateNotificationChannel() override;
  void ScheduleNotification(const NotificationData& data, int fireInSeconds) override;
  void CancelNotification(const std::string& identifier) override;
  void CancelAllNotifications() override;
  void ClearDeliveredNotifications() override;
  void SetNotificationReceivedCallback(ReceivedCallback onNotificationReceived) override;
  // Only stores the callback; RunLaunchCheck, which runs during initialization, is what invokes
  // it.
  void CheckForLaunchNotification(LaunchCallback onLaunchNotification) override;
  std::string GetPermissionStatus() override;

  bool initialized() const { return _isInitialized; }
  const std::map<std::string, int>& scheduledNotifications() const { return _scheduledNotifications; }

 private:
  bool PermissionGranted();
  ampere::Routine PermissionRoutine();
  void FinishInitialization();
  void LoadScheduledNotifications();
  void SaveScheduledNotifications();
  void OnArrival(const ampere::ArrivedNotification& n);
  void RunLaunchCheck();

  ReceivedCallback _onNotificationReceived;
  LaunchCallback _onLaunchNotification;
  std::map<std::string, int> _scheduledNotifications;
  ampere::Ref<ampere::Behaviour> _runner;
  bool _isInitialized = false;
  ampere::NotificationService* _service = nullptr;  // not an engine object: the service outlives us
  // 0 until FinishInitialization registers OnArrival.
  int _arrivalHandler = 0;
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
