#include "game/notifications/notification_localization.h"

#include "engine/core/resources.h"

namespace Olvane::GameServices::LocalNotificationSystem {

AMPERE_RESOURCE(NotificationLocalizationConfig);

}  // namespace Olvane::GameServices::LocalNotificationSystem
