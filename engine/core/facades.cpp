// The free functions and static facades game code calls on the current world.
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace ampere {

// Passes each call on to the world that is current at that moment. The destroy functions and
// DontDestroyOnLoad do nothing when there is none, while the Time functions need a current world.
// The world keeps time as a double; the float versions narrow it, so long runs keep finer steps
// through the double ones.
static World& W() { return *World::current(); }

void Destroy(Object* object, float delaySeconds) {
  if (World::current()) W().Destroy(object, delaySeconds);
}
void Destroy(Component* component) {
  if (World::current()) W().Destroy(component);
}
void DontDestroyOnLoad(Object* object) {
  if (World::current()) W().DontDestroyOnLoad(object);
}
float Time::unscaledDeltaTime() { return W().unscaledDeltaTime(); }
float Time::time() { return static_cast<float>(W().time()); }
float Time::unscaledTime() { return static_cast<float>(W().unscaledTime()); }
double Time::timeAsDouble() { return W().time(); }
double Time::unscaledTimeAsDouble() { return W().unscaledTime(); }
float Time::timeScale() { return W().timeScale(); }
void Time::SetTimeScale(float scale) { W().SetTimeScale(scale); }
long long Time::frameCount() { return W().frameCount(); }

}  // namespace ampere
