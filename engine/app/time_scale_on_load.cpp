// Every scene opens at normal speed. A slow motion sets the time scale and trusts its routine to
// put 1 back; loading a scene ends that routine with its object, so without this a retry during
// slow motion would leave the reloaded level slowed for good. Set before the new scene wakes,
// so a scene may still start slowed on purpose.
#include "engine/core/system.h"
#include "engine/core/world.h"

namespace ampere {
namespace {

class TimeScaleOnLoad : public System {
 public:
  explicit TimeScaleOnLoad(World& world) : world_(world) {}
  void BeforeSceneUnload() override { world_.SetTimeScale(1); }

 private:
  World& world_;
};

}  // namespace

AMPERE_SYSTEM(TimeScaleOnLoad);

}  // namespace ampere
