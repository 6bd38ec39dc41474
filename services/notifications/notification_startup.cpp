// Start-up of the desktop notification service in the ampere program: --from-notification ID
// makes the run look as if the player opened that notification.
#include <charconv>

#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "services/notifications/desktop_notification_service.h"

namespace ampere {
namespace {

bool ApplyFromNotification(World&, const RunOptions& options) {
  if (!options.fromNotification) return true;
  const std::string& text = *options.fromNotification;
  int id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size()) {
    Log::Error("--from-notification: expected a notification id (a whole number), got \"" + text + "\"");
    return false;
  }
  auto* current = NotificationService::CurrentIfCreated();
  if (current && current != &DefaultDesktopNotificationService()) return true;  // another service is in use
  DefaultDesktopNotificationService().SetOpenedFromNotification(id);
  NotificationService::SetCurrent(&DefaultDesktopNotificationService());
  return true;
}

[[maybe_unused]] const bool installed = (RunHooks::AddStartup(ApplyFromNotification), true);

}  // namespace
}  // namespace ampere
