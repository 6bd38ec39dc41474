/*
 * Cuts flat records into key and value pairs and turns values into range-checked integers,
 * reporting bad numbers as nullopt so that callers can skip the entry.
 */
#include "game/notifications/Internal/key_value_record.h"

#include <charconv>
#include <limits>

namespace Olvane::GameServices::LocalNotificationSystem {

std::vector<std::pair<std::string, std::string>> SplitKeyValueRecord(std::string_view record) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t begin = 0;
  while (begin <= record.size()) {
    size_t end = record.find(';', begin);
    if (end == std::string_view::npos) end = record.size();
    std::string_view piece = record.substr(begin, end - begin);
    size_t p = piece.find('=');
    // Only the first '=' divides a piece, so "a=1;=5;b=x=2" yields ("a", "1") and ("b", "x=2").
    if (p != std::string_view::npos && p > 0) out.emplace_back(piece.substr(0, p), piece.substr(p + 1));
    begin = end + 1;
  }
  return out;
}

std::optional<int64_t> ParseInt64(std::string_view text) {
  // std::from_chars does not accept a leading '+', so it is removed here; without the second test
  // "+-5" would then pass as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
  auto v = ParseInt64(text);
  // Parsing in 64 bits first lets 2147483648 be refused here instead of wrapping in the cast.
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*v);
}

}  // namespace Olvane::GameServices::LocalNotificationSystem
