/*
 * Declares NotificationTimeWindowConfig, the list of daily windows, as an engine resource.
 */
#include "game/notifications/notification_time_window.h"

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

AMPERE_RESOURCE(NotificationTimeWindowConfig);

}  // namespace Olvane::GameServices::LocalNotificationSystem
