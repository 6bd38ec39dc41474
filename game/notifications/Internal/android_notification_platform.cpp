/*
 * Sends local notifications through the phone's notification service and keeps a saved map from
 * identifier to the id the service returned. Initialize goes to FinishInitialization directly when
 * permission is held, otherwise through PermissionRoutine, which waits for an answer or a timeout.
 * FinishInitialization restores the map and hooks up the service before it raises the flag that
 * WaitForInitialization polls. Scheduling and cancelling change the map and save it at once, while
 * arrivals and launches carry the identifier back to analytics and the callbacks.
 */
#include "game/notifications/Internal/android_notification_platform.h"

#include <string>

#include "game/notifications/Internal/key_value_record.h"
#include "game/notifications/Internal/local_notification_manager.h"
#include "game/notifications/localization_manager.h"
#include "game/notifications/notification_clock.h"
#include "platform/engine.h"
#include "platform/notification_service.h"

namespace Olvane::GameServices::LocalNotificationSystem {

AndroidNotificationPlatform::AndroidNotificationPlatform()
    : _service(&ampere::NotificationService::Current()) {}

// A handle of 0 means no handler was registered. The current service must also still be the one
// that issued the handle.
AndroidNotificationPlatform::~AndroidNotificationPlatform() {
  // The service outlives the scheduler; it must not call into a back end that is gone.
  if (_arrivalHandler && ampere::NotificationService::CurrentIfCreated() == _service)
    _service->RemoveArrivalHandler(_arrivalHandler);
}

bool AndroidNotificationPlatform::PermissionGranted() {
  return _service->HasPermission(POST_NOTIFICATIONS_PERMISSION);
}

void AndroidNotificationPlatform::Initialize() {
  // Without a runner the ready flag stays false and WaitForInitialization keeps yielding, so
  // SetRoutineRunner must come before this call, even when permission is already held.
  if (!_runner) {
    LocalNotificationManager::Log(
        "[LocalNotifications] Android initialization failed: coroutine runner not set");
    return;
  }
  // Already granted: finish in this very call, before anyone sets callbacks.
  if (PermissionGranted()) {
    LocalNotificationManager::Log("[LocalNotifications] Android notification permission already granted");
    FinishInitialization();
    return;
  }
  _runner->StartRoutine(PermissionRoutine());
}

ampere::Routine AndroidNotificationPlatform::PermissionRoutine() {
  LocalNotificationManager::Log("[LocalNotifications] Android requesting notification permission...");
  _service->RequestPermission(POST_NOTIFICATIONS_PERMISSION);
  LocalNotificationManager::LogAnalytics("androidNotificationPermissionRequested", {});
  // Real time: slow motion must not stretch the wait for the user's answer.
  float elapsed = 0;
  // The grant is polled once a frame. At a steady 0.02 s per frame the loop gives up after about
  // 500 frames, when elapsed reaches 10.
  while (!PermissionGranted() && elapsed < PERMISSION_WAIT_TIMEOUT_SECONDS) {
    co_await ampere::NextFrame();
    elapsed += ampere::Time::unscaledDeltaTime();
  }
  // The loop ends on a grant or on the timeout, so permission is read again to tell which. Both
  // ways go on to FinishInitialization, so a refusal does not leave waiters hanging.
  if (PermissionGranted())
    LocalNotificationManager::Log("[LocalNotifications] Android notification permission granted");
  else
    LocalNotificationManager::Log(
        "[LocalNotifications] Android notification permission not granted (denied or timeout)");
  FinishInitialization();
}

void AndroidNotificationPlatform::FinishInitialization() {
  // The saved ids come first and the ready flag last: whoever waits on the flag may cancel
  // straight away, and CancelNotification finds an id only once it has been loaded.
  LoadScheduledNotifications();
  CreateNotificationChannel();
  LocalNotificationManager::Log("[LocalNotifications] Android default notification channel registered");
  // A second pass through here must not add a second handler, or each delivery would reach
  // OnArrival twice.
  if (!_arrivalHandler)
    _arrivalHandler =
        _service->AddArrivalHandler([this](const ampere::ArrivedNotification& n) { OnArrival(n); });
  RunLaunchCheck();
  _isInitialized = true;
  LocalNotificationManager::Log("[LocalNotifications] Android initialization complete");
}

ampere::Routine AndroidNotificationPlatform::WaitForInitialization() {
  while (!_isInitialized) co_await ampere::NextFrame();
}

void AndroidNotificationPlatform::RequestPermission() {
  if (PermissionGranted()) return;
  _service->RequestPermission(POST_NOTIFICATIONS_PERMISSION);
  LocalNotificationManager::Log("[LocalNotifications] Android notification permission requested");
  LocalNotificationManager::LogAnalytics("androidNotificationPermissionRequested", {});
}

void AndroidNotificationPlatform::CreateNotificationChannel() {
  _service->RegisterChannel({CHANNEL_ID, "Default Channel", "Generic notifications", 3});
}

void AndroidNotificationPlatform::ScheduleNotification(const NotificationData& data, int fireInSeconds) {
  std::string title = LocalizationManager::GetLocalizedString(data.titleKey);
  std::string text = LocalizationManager::GetLocalizedString(data.descriptionKey);
  ampere::OutgoingNotification n;
  n.channelId = CHANNEL_ID;
  n.title = title;
  n.text = text;
  n.smallIcon = data.smallIconName;
  n.largeIcon = data.largeIconName;
  // Widened before multiplying: 3,000,000 seconds is 3,000,000,000 ms, which does not fit in a
  // 32-bit int.
  n.fireTimeUnixMs = NotificationClock::UtcNowUnixMs() + static_cast<int64_t>(fireInSeconds) * 1000;
  // The identifier travels with the notification so that IdentifierOf can recover it on delivery
  // or launch.
  n.data = data.identifier;
  // Replaces an id already held under this identifier without cancelling it;
  // LocalNotificationManager::ScheduleNotification cancels the old one first.
  _scheduledNotifications[data.identifier] = _service->Send(n);
  SaveScheduledNotifications();
  LocalNotificationManager::Log(ampere::Str("[LocalNotifications] Android Scheduled: ", data.identifier,
                                            " - fires in ", fireInSeconds, " seconds | Title: ", title,
                                            " | Text: ", text));
  LocalNotificationManager::LogAnalytics("scheduled", {{"notificationId", data.identifier}});
}

void AndroidNotificationPlatform::CancelNotification(const std::string& identifier) {
  auto it = _scheduledNotifications.find(identifier);
  if (it != _scheduledNotifications.end()) {
    _service->Cancel(it->second);
    _scheduledNotifications.erase(it);
    SaveScheduledNotifications();
  }
  LocalNotificationManager::Log("[LocalNotifications] Android Cancelled: " + identifier);
  LocalNotificationManager::LogAnalytics("cancelled", {{"notificationId", identifier}});
}

void AndroidNotificationPlatform::CancelAllNotifications() {
  _service->CancelAll();
  _scheduledNotifications.clear();
  SaveScheduledNotifications();
}

void AndroidNotificationPlatform::ClearDeliveredNotifications() { _service->RemoveDisplayed(); }

void AndroidNotificationPlatform::SetNotificationReceivedCallback(ReceivedCallback onNotificationReceived) {
  _onNotificationReceived = std::move(onNotificationReceived);
}

void AndroidNotificationPlatform::CheckForLaunchNotification(LaunchCallback onLaunchNotification) {
  _onLaunchNotification = std::move(onLaunchNotification);
}

std::string AndroidNotificationPlatform::GetPermissionStatus() {
  // "denied" also covers a request the user has not answered yet.
  return PermissionGranted() ? "granted" : "denied";
}

void AndroidNotificationPlatform::LoadScheduledNotifications() {
  std::string record = ampere::Prefs::GetString(PREFS_SCHEDULED_KEY, "");
  if (record.empty()) return;
  // Entries whose value is not a 32-bit number are dropped, and the last of several with the same
  // identifier wins.
  for (auto& [identifier, value] : SplitKeyValueRecord(record))
    if (auto id = ParseInt32(value)) _scheduledNotifications[identifier] = *id;
}

// Rewrites the whole record on each change: ids 4 and 9 for a and b give "a=4;b=9". Identifiers
// must not contain ';' or '=', because loading splits on them.
void AndroidNotificationPlatform::SaveScheduledNotifications() {
  std::string record;
  for (auto& [identifier, id] : _scheduledNotifications) {
    if (!record.empty()) record += ';';
    record += identifier + "=" + std::to_string(id);
  }
  ampere::Prefs::SetString(PREFS_SCHEDULED_KEY, record);
  ampere::Prefs::Save();
}

namespace {
// Falls back to the service's own id when no identifier came along: empty data with id 7 gives
// "7".
std::string IdentifierOf(const ampere::ArrivedNotification& n) {
  return n.data.empty() ? std::to_string(n.id) : n.data;
}
}  // namespace

void AndroidNotificationPlatform::OnArrival(const ampere::ArrivedNotification& n) {
  std::string id = IdentifierOf(n);
  LocalNotificationManager::LogAnalytics("delivered", {{"notificationId", id}, {"state", "delivered"}});
  if (_onNotificationReceived) _onNotificationReceived(id, "delivered");
}

void AndroidNotificationPlatform::RunLaunchCheck() {
  auto launch = _service->LaunchNotification();
  if (!launch) return;
  std::string id = IdentifierOf(*launch);
  // The callback may still be unset: with permission already granted this runs inside Initialize,
  // before LocalNotificationManager hands one over. The analytics event does not depend on it.
  if (_onLaunchNotification) _onLaunchNotification(id);
  LocalNotificationManager::LogAnalytics("appOpenedFromNotification", {{"notificationId", id}});
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
