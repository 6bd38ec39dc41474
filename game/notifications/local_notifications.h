#pragma once
// The entry point of the notification system: starts the scheduler on a persistent object the
// first time it is needed and forwards what game code may call.
#include <stdexcept>
#include <string>

#include "game/notifications/game_service_attributes.h"
#include "game/notifications/notification_platform.h"
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

class LocalNotificationManager;

// Raised when the system is needed but cannot start.
struct InvalidOperationError : std::logic_error {
  using std::logic_error::logic_error;
};

class LocalNotifications {
 public:
  static bool Initialize();
  static bool IsInitialized();
  static void EnsureInitialized();  // throws InvalidOperationError when the system cannot start
  static void ScheduleNotificationById(const std::string& notificationId, int fireInSeconds);
  static void CancelNotification(const std::string& identifier);
  static std::string GetPermissionStatus();
  static void SetNotificationReceivedCallback(INotificationPlatform::ReceivedCallback callback);
  // The engine's after-first-scene hook, registered at program start (and again by
  // InstallAutoInitialize after a test has reset the application's hooks).
  static void AutoInitializeOnLoad();
  static void InstallAutoInitialize();

  static LocalNotificationManager* manager();

 private:
  static inline bool _isInitialized = false;
  static inline ampere::Ref<LocalNotificationManager> _manager;
};

}  // namespace Olvane::GameServices::LocalNotificationSystem

namespace Olvane::GameServices {
template <>
struct GameServiceDeclaration<LocalNotificationSystem::LocalNotifications> {
  static inline const GameServiceAttribute module{"LocalNotifications"};
  static inline const InitAttribute initMarker{};
  static constexpr bool (*init)() = &LocalNotificationSystem::LocalNotifications::Initialize;
};
}  // namespace Olvane::GameServices
