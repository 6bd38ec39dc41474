#pragma once
// Finds and holds the three notification documents under Resources/Notifications/.
#include <memory>
#include <string>

#include "game/notifications/notification_data.h"
#include "game/notifications/notification_localization.h"
#include "game/notifications/notification_time_window.h"

namespace Olvane::GameServices::LocalNotificationSystem {

class ConfigLoader {
 public:
  // Each is null when its document was missing, duplicated or broken.
  static std::shared_ptr<NotificationConfig> GetNotificationConfig();
  static std::shared_ptr<NotificationLocalizationConfig> GetLocalizationConfig();
  static std::shared_ptr<NotificationTimeWindowConfig> GetTimeWindowConfig();

  // Runs once by itself, the first time any getter is used.
  static void LoadAllConfigs();
  static void ReloadConfigs();
  // One document of the named type ("NotificationConfig", "NotificationLocalizationConfig" or
  // "NotificationTimeWindowConfig"); null when there is not exactly one.
  static std::shared_ptr<void> LoadConfig(const std::string& configTypeName);

 private:
  static void EnsureLoaded();

  static inline std::shared_ptr<NotificationConfig> _notificationConfig;
  static inline std::shared_ptr<NotificationLocalizationConfig> _localizationConfig;
  static inline std::shared_ptr<NotificationTimeWindowConfig> _timeWindowConfig;
  static inline bool _loaded = false;
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
