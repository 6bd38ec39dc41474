/*
 * Declares NotificationLocalizationConfig, the list of translated texts, as an engine resource.
 */
#include "game/notifications/notification_localization.h"

#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {

AMPERE_RESOURCE(NotificationLocalizationConfig);

}  // namespace Olvane::GameServices::LocalNotificationSystem
