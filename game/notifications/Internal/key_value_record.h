#pragma once
// The flat "key=value;key=value" records the notification system keeps in the store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Olvane::GameServices::LocalNotificationSystem {

// Pieces with a non-empty key before the first "=", in record order; others are skipped.
std::vector<std::pair<std::string, std::string>> SplitKeyValueRecord(std::string_view record);
// Whole decimal numbers only (optional sign), within the type's range.
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<int32_t> ParseInt32(std::string_view text);

}  // namespace Olvane::GameServices::LocalNotificationSystem
