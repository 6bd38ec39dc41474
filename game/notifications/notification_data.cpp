/*
 * Passes the fields of NotificationData to the engine's Fields under their own names and declares
 * NotificationConfig as an engine resource.
 */
#include "game/notifications/notification_data.h"

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

void NotificationData::Visit(ampere::Fields& f) {
  // The pairs chain on a single call, so a member added to the struct has to be added here too.
  f("identifier", identifier)("titleKey", titleKey)("descriptionKey", descriptionKey)(
      "smallIconName", smallIconName)("largeIconName", largeIconName)("fireInSeconds", fireInSeconds)(
      "autoSchedule", autoSchedule)("priority", priority)("timeWindowName", timeWindowName)(
      "windowFullBehavior", windowFullBehavior)("appRestartBehavior", appRestartBehavior)("notes", notes)(
      "groupId", groupId);
}

AMPERE_RESOURCE(NotificationConfig);

}  // namespace Olvane::GameServices::LocalNotificationSystem
