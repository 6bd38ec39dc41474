// Moves the current offline SDK's clock with the game time of the world that is running.
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "services/publisher/offline_publisher_sdk.h"

namespace ampere::services {
namespace {

class OfflineSdkClock final : public System {
 public:
  explicit OfflineSdkClock(World& world) : System({Phase::AfterUpdate}), world_(world) {}
  void Run(Phase, float deltaTime) override {
    if (World::current() != &world_) return;
    if (auto* sdk = dynamic_cast<OfflinePublisherSdk*>(platform::PublisherSdk::current()))
      sdk->Advance(deltaTime);
  }

 private:
  World& world_;
};

}  // namespace
AMPERE_SYSTEM(OfflineSdkClock);
}  // namespace ampere::services
