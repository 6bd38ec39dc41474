#pragma once
// Turns a text key into the text for the device's language, falling back to English and then
// to the key itself.
#include <memory>
#include <string>

#include "game/notifications/notification_localization.h"

namespace Olvane::GameServices::LocalNotificationSystem {

class LocalizationManager {
 public:
  static std::string GetLocalizedString(const std::string& key);
  static const std::string& CurrentLanguage();
  // Forgets the language and document; the next use reads both again.
  static void Reset();

 private:
  static void EnsureStarted();

  static inline std::shared_ptr<NotificationLocalizationConfig> config;
  static inline std::string _currentLanguage;
  static inline bool _started = false;
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
