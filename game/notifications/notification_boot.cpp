#include "game/notifications/notification_boot.h"

#include "game/notifications/local_notifications.h"
#include "platform/engine.h"

namespace Olvane::GameServices::LocalNotificationSystem {
namespace {
ampere::Ref<NotificationBoot> instance;
}

void NotificationBoot::Awake() {
  // A boot scene opened again brings a second boot object; the first one stays.
  if (instance && instance.get() != this) {
    ampere::Destroy(&object());
    return;
  }
  instance = this;
  ampere::DontDestroyOnLoad(&object());
  LocalNotifications::Initialize();
}

AMPERE_COMPONENT(NotificationBoot);

}  // namespace Olvane::GameServices::LocalNotificationSystem
