/*
 * Looks up notification texts in a configuration document that is loaded, along with the device
 * language, on first use and kept until Reset.
 */
#include "game/notifications/localization_manager.h"

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

void LocalizationManager::EnsureStarted() {
  if (_started) return;
  // Set before the lookup, so a missing document is not searched for again on each call; until
  // Reset, keys are then returned unchanged.
  _started = true;
  _currentLanguage = ampere::Application::systemLanguage();
  if (_currentLanguage == "Unknown")
    ampere::Log::Warning("[LocalNotifications] The system language \"" +
                         ampere::Application::systemLanguageCode() +
                         "\" has no name here; notification texts fall back to English.");
  config = ampere::Resources::FindFirst<NotificationLocalizationConfig>();
}

const std::string& LocalizationManager::CurrentLanguage() {
  EnsureStarted();
  return _currentLanguage;
}

void LocalizationManager::Reset() {
  _started = false;
  config.reset();
  _currentLanguage.clear();
}

std::string LocalizationManager::GetLocalizedString(const std::string& key) {
  EnsureStarted();
  if (!config) return key;
  // The whole list is searched for the device language before English is tried, so an English
  // entry placed earlier does not win. Among duplicates the first match counts.
  for (auto& e : config->entries)
    if (e.key == key && e.language == _currentLanguage) return e.value;
  for (auto& e : config->entries)
    if (e.key == key && e.language == "English") return e.value;
  return key;
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
