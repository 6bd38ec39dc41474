#pragma once
// Where the notification system's analytics go. The publisher SDK is wired in by setting a sink
// that forwards to its LogEvent; without one, events only reach the debug log line.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Olvane::GameServices::LocalNotificationSystem {

// Parameters in insertion order (a later value for a key replaces the earlier one in place).
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

struct NotificationAnalyticsEvent {
  int target = 2;
  std::string eventName;
  AnalyticsParams params;
  bool timed = false;
  bool internal = false;
};

class NotificationAnalytics {
 public:
  using Sink = std::function<void(const NotificationAnalyticsEvent&)>;
  static void SetSink(Sink sink);
  static void Send(const NotificationAnalyticsEvent& event);
  // The events of this run (the most recent ones), for the headless report.
  static const std::vector<NotificationAnalyticsEvent>& Recent();
};

}  // namespace Olvane::GameServices::LocalNotificationSystem
