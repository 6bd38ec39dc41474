#include "game/notifications/Internal/config_loader.h"

#include <filesystem>

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {

// Every document of type T at `path`: the file path + ".json" and anything in a folder of
// that name. `broken` counts the files there that exist but could not be read (the resource
// loader has logged the file and the field).
template <class T>
std::vector<std::shared_ptr<T>> CollectAt(const std::string& path, size_t& broken) {
  std::vector<std::shared_ptr<T>> found;
  std::error_code ec;
  if (std::filesystem::is_regular_file(ampere::Resources::Root() / (path + ".json"), ec)) {
    if (auto doc = ampere::Resources::Load<T>(path))
      found.push_back(doc);
    else
      ++broken;
  }
  if (std::filesystem::is_directory(ampere::Resources::Root() / path, ec)) {
    auto docs = ampere::Resources::LoadAll<T>(path);
    broken += ampere::Resources::PathsOf<T>(path).size() - docs.size();
    for (auto& doc : docs) found.push_back(doc);
  }
  return found;
}

std::string WithoutConfig(std::string name) {
  for (size_t p; (p = name.find("Config")) != std::string::npos;) name.erase(p, 6);
  return name;
}

template <class T>
std::shared_ptr<T> LoadOne(const std::string& configTypeName) {
  size_t broken = 0;
  auto found = CollectAt<T>("Notifications/" + configTypeName, broken);
  if (found.size() == 1) return found.front();
  if (found.size() > 1) {
    ampere::Log::Error(ampere::Str("[LocalNotifications] Multiple ", configTypeName, " files found (",
                                   found.size(), "). Please remove the extra configs and keep only one."));
    return nullptr;
  }
  if (broken > 0) {
    // There is a document, and it was refused: saying it is missing would send the authors
    // looking for the wrong fault.
    ampere::Log::Error("[LocalNotifications] " + configTypeName +
                       " could not be read (see the line above); it is ignored.");
    return nullptr;
  }
  ampere::Log::Error("[LocalNotifications] No " + configTypeName + " found in Resources. " +
                     WithoutConfig(configTypeName));
  return nullptr;
}

// Hours outside 0-23 are pulled to the nearest valid hour, with a warning for the authors.
void CheckWindowHours(NotificationTimeWindowConfig& config) {
  for (auto& w : config.windows) {
    for (int* hour : {&w.startHour, &w.endHour}) {
      if (*hour >= 0 && *hour <= 23) continue;
      int fixed = *hour < 0 ? 0 : 23;
      ampere::Log::Warning(ampere::Str("[LocalNotifications] Window '", w.name, "' has hour ", *hour,
                                       " outside 0-23; using ", fixed, "."));
      *hour = fixed;
    }
  }
}

}  // namespace

std::shared_ptr<void> ConfigLoader::LoadConfig(const std::string& configTypeName) {
  if (configTypeName == "NotificationConfig") return LoadOne<NotificationConfig>(configTypeName);
  if (configTypeName == "NotificationLocalizationConfig")
    return LoadOne<NotificationLocalizationConfig>(configTypeName);
  if (configTypeName == "NotificationTimeWindowConfig") {
    auto config = LoadOne<NotificationTimeWindowConfig>(configTypeName);
    if (config) CheckWindowHours(*config);
    return config;
  }
  ampere::Log::Error("[LocalNotifications] Unknown config type " + configTypeName);
  return nullptr;
}

void ConfigLoader::LoadAllConfigs() {
  _loaded = true;
  _notificationConfig = std::static_pointer_cast<NotificationConfig>(LoadConfig("NotificationConfig"));
  _localizationConfig =
      std::static_pointer_cast<NotificationLocalizationConfig>(LoadConfig("NotificationLocalizationConfig"));
  _timeWindowConfig =
      std::static_pointer_cast<NotificationTimeWindowConfig>(LoadConfig("NotificationTimeWindowConfig"));
}

void ConfigLoader::ReloadConfigs() {
  _notificationConfig.reset();
  _localizationConfig.reset();
  _timeWindowConfig.reset();
  ampere::Resources::ClearCache();  // documents removed or edited since must not come back
  LoadAllConfigs();
}

void ConfigLoader::EnsureLoaded() {
  if (!_loaded) LoadAllConfigs();
}

std::shared_ptr<NotificationConfig> ConfigLoader::GetNotificationConfig() {
  EnsureLoaded();
  return _notificationConfig;
}

std::shared_ptr<NotificationLocalizationConfig> ConfigLoader::GetLocalizationConfig() {
  EnsureLoaded();
  return _localizationConfig;
}

std::shared_ptr<NotificationTimeWindowConfig> ConfigLoader::GetTimeWindowConfig() {
  EnsureLoaded();
  return _timeWindowConfig;
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
