#pragma once
// Finding the translation key in text that came back from a service. An answer may hand the key
// back changed just enough to slip past an exact match: in another case, or with invisible
// format characters (a zero-width joiner, a soft hyphen, a direction mark) between its letters.
#include <string>
#include <string_view>

namespace Olvane::GameServices::LocalNotificationSystem {

// Whether `text` holds `apiKey`, compared without case (ASCII letters) and with Unicode format
// characters dropped from both. An empty key is in no text.
bool HoldsApiKey(std::string_view text, std::string_view apiKey);

// `text` with every such occurrence of `apiKey` replaced by "***".
std::string MaskApiKey(std::string_view text, std::string_view apiKey);

}  // namespace Olvane::GameServices::LocalNotificationSystem
