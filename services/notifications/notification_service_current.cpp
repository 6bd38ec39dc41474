// Which notification service the game reaches, and the desktop default.
#include "platform/notification_service.h"
#include "services/notifications/desktop_notification_service.h"

namespace ampere {
namespace {
// Not owned; null until the first Current() or SetCurrent().
NotificationService* current = nullptr;
}

DesktopNotificationService& DefaultDesktopNotificationService() {
  // Built on the first call, so the environment is read once, at that moment.
  static DesktopNotificationService service(DesktopNotificationService::OptionsFromEnvironment());
  return service;
}

NotificationService& NotificationService::Current() {
  if (!current) current = &DefaultDesktopNotificationService();
  return *current;
}

NotificationService* NotificationService::CurrentIfCreated() { return current; }

// Null makes the next Current() fall back to the desktop default.
void NotificationService::SetCurrent(NotificationService* service) { current = service; }

}  // namespace ampere
