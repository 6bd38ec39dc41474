#include "game/notifications/local_notifications.h"

#include <exception>

#include "game/notifications/Internal/local_notification_manager.h"
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

bool LocalNotifications::Initialize() {
  // A scheduler that was destroyed (its world is gone) must be made again, so the flag alone
  // does not count as running.
  if (IsInitialized()) {
    ampere::Log::Warning("[LocalNotifications] System is already initialized.");
    return true;
  }
  // Cleared before the attempt, so a failed restart does not leave a flag from the previous
  // scheduler standing.
  _isInitialized = false;
  try {
    // If an earlier attempt created the component but its Initialize threw, that component is used
    // again instead of adding a second one.
    if (!_manager) {
      ampere::World* world = ampere::World::current();
      if (!world) throw std::runtime_error("no running world");
      ampere::Object* object = world->CreateObject("LocalNotificationManager");
      _manager = object->AddComponent<LocalNotificationManager>();
      // The scheduler must outlive the scene it was created in, or the next scene load would
      // destroy it.
      world->DontDestroyOnLoad(object);
    }
    _manager->Initialize();
    _isInitialized = true;
    ampere::Log::Debug("[LocalNotifications] System initialized successfully.");
    return true;
  } catch (const std::exception& e) {
    ampere::Log::Error(ampere::Str("[LocalNotifications] Failed to initialize: ", e.what()));
    return false;
  }
}

bool LocalNotifications::IsInitialized() { return _isInitialized && _manager; }

// Initialize reports failure by returning false; the second check turns that into an exception, so
// callers can use _manager without testing it.
void LocalNotifications::EnsureInitialized() {
  if (!IsInitialized()) Initialize();
  if (!IsInitialized())
    throw InvalidOperationError(
        "[LocalNotifications] System is not initialized and auto-initialization failed.");
}

void LocalNotifications::ScheduleNotificationById(const std::string& notificationId, int fireInSeconds) {
  EnsureInitialized();
  _manager->ScheduleNotificationById(notificationId, fireInSeconds);
}

void LocalNotifications::CancelNotification(const std::string& identifier) {
  EnsureInitialized();
  _manager->CancelNotification(identifier);
}

std::string LocalNotifications::GetPermissionStatus() {
  EnsureInitialized();
  return _manager->GetPermissionStatus();
}

void LocalNotifications::SetNotificationReceivedCallback(INotificationPlatform::ReceivedCallback callback) {
  EnsureInitialized();
  _manager->SetNotificationReceivedCallback(std::move(callback));
}

// The fallback for a run whose first scene has no boot object: when the boot object already
// started the system, a second Initialize would only warn about itself on every start.
void LocalNotifications::AutoInitializeOnLoad() {
  if (!IsInitialized()) Initialize();
}

void LocalNotifications::InstallAutoInitialize() {
  ampere::Application::RunAfterFirstSceneLoad(&LocalNotifications::AutoInitializeOnLoad);
}

// Does not start the system, so the result is null before the first start and must be checked.
LocalNotificationManager* LocalNotifications::manager() { return _manager.get(); }

namespace {
// The engine runs this once, after the first scene of the run has loaded.
[[maybe_unused]] const bool autoInitializeInstalled = (LocalNotifications::InstallAutoInitialize(), true);
}  // namespace

}  // namespace Olvane::GameServices::LocalNotificationSystem
