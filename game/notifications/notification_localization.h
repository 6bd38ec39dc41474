#pragma once
// Localised notification texts (NotificationLocalizationConfig): one entry per key and language.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

struct LocalizationEntry {
  std::string key;
  std::string language;  // the engine's English language name, e.g. "English", "French"
  std::string value;

  void Visit(ampere::Fields& f) { f("key", key)("language", language)("value", value); }
};

struct NotificationLocalizationConfig {
  std::vector<LocalizationEntry> entries;

  void Visit(ampere::Fields& f) { f("entries", entries); }
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
