// The notification system's analytics go to the publisher SDK like every other event.
#include "game/notifications/notification_analytics.h"
#include "platform/publisher_sdk.h"

namespace ampere::game {
namespace {

using Olvane::GameServices::LocalNotificationSystem::NotificationAnalytics;
using Olvane::GameServices::LocalNotificationSystem::NotificationAnalyticsEvent;

[[maybe_unused]] const bool linked = [] {
  NotificationAnalytics::SetSink([](const NotificationAnalyticsEvent& e) {
    Json params = Json::object();
    for (auto& [key, value] : e.params) params[key] = value;
    Korrin::ZelkPlugins::ZelkAnalytics::LogEvent(e.target, e.eventName, params, e.timed, e.internal);
  });
  return true;
}();

}  // namespace
}  // namespace ampere::game
