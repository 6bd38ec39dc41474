// Lets the notification service deliver what has fallen due, once a frame on the main thread.
#include "engine/core/system.h"
#include "engine/core/type_registry.h"
#include "platform/notification_service.h"

namespace ampere {
namespace {

class NotificationDeliverySystem : public System {
 public:
  explicit NotificationDeliverySystem(World&) : System({Phase::AfterUpdate}) {}
  void Run(Phase, float) override {
    if (auto* service = NotificationService::CurrentIfCreated()) service->Poll();
  }
};

AMPERE_SYSTEM(NotificationDeliverySystem);

}  // namespace
}  // namespace ampere
