/*
 * Records notification events in a bounded in-memory list, passes each to the sink if one is set,
 * and adds the list to the run report.
 */
#include "game/notifications/notification_analytics.h"

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {

constexpr size_t kKept = 1000;

struct AnalyticsState {
  NotificationAnalytics::Sink sink;
  std::vector<NotificationAnalyticsEvent> recent;
};

// Built on first use, so code that runs during static initialization in other files can already
// call it.
AnalyticsState& state() {
  static AnalyticsState s;
  return s;
}

ampere::Json ReportSection(ampere::World&) {
  ampere::Json out = ampere::Json::array();
  for (auto& e : state().recent) {
    ampere::Json params = ampere::Json::object();
    for (auto& [key, value] : e.params) params[key] = value;
    out.push_back({{"event", e.eventName}, {"params", params}});
  }
  return out;
}

[[maybe_unused]] const bool reported =
    (ampere::RunHooks::AddReportSection("notificationAnalytics", ReportSection), true);

}  // namespace

void NotificationAnalytics::SetSink(Sink sink) { state().sink = std::move(sink); }

void NotificationAnalytics::Send(const NotificationAnalyticsEvent& event) {
  auto& s = state();
  // At 1000 events the oldest 500 go at once, leaving 501 after the push; trimming in blocks
  // avoids shifting the list on every event.
  if (s.recent.size() >= kKept) s.recent.erase(s.recent.begin(), s.recent.begin() + kKept / 2);
  s.recent.push_back(event);
  if (s.sink) s.sink(event);
}

const std::vector<NotificationAnalyticsEvent>& NotificationAnalytics::Recent() { return state().recent; }

}  // namespace Olvane::GameServices::LocalNotificationSystem
