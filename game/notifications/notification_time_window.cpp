#include "game/notifications/notification_time_window.h"

#include "engine/core/resources.h"

namespace Olvane::GameServices::LocalNotificationSystem {

AMPERE_RESOURCE(NotificationTimeWindowConfig);

}  // namespace Olvane::GameServices::LocalNotificationSystem
