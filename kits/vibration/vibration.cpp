#include "platform/vibration.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/app/runner.h"
#include "engine/core/world.h"

namespace ampere::platform {
namespace {

struct State {
  std::mutex mutex;
  std::vector<VibrationPulse> pulses;
  int inits = 0;
};
State& S() {
  static State s;
  return s;
}

void Record(VibrationPulse::Kind kind, int milliseconds) {
  // Desktop builds have no motor: the pulse is only recorded. A phone build's back end would
  // drive the device here.
  double now = World::current() ? World::current()->time() : 0;
  VibrationPulse pulse{kind, std::max(0, milliseconds), Vibration::isMobilePlatform(), now};
  std::lock_guard lock(S().mutex);
  S().pulses.push_back(pulse);
}

const char* KindName(VibrationPulse::Kind kind) {
  switch (kind) {
    case VibrationPulse::Kind::Pop: return "pop";
    case VibrationPulse::Kind::Peek: return "peek";
    case VibrationPulse::Kind::Milliseconds: break;
  }
  return "vibrate";
}

// The report's "vibrations": what a tester needs to see that a press, a hit or a pick-up pulsed.
Json VibrationsSection(World&) {
  Json out = Json::array();
  for (const VibrationPulse& p : Vibration::Pulses())
    out.push_back(Json::object({{"kind", KindName(p.kind)},
                                {"milliseconds", p.milliseconds},
                                {"time", std::round(p.time * 1000.0) / 1000.0}}));
  return out;
}

const bool kReportHooked = [] {
  RunHooks::AddStartup([](World&, const RunOptions&) {
    Vibration::ClearPulses();  // a run reports its own pulses only
    return true;
  });
  RunHooks::AddReportSection("vibrations", VibrationsSection);
  return true;
}();

}  // namespace

bool Vibration::isMobilePlatform() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

void Vibration::Init() {
  std::lock_guard lock(S().mutex);
  ++S().inits;
}
void Vibration::Vibrate(int milliseconds) { Record(VibrationPulse::Kind::Milliseconds, milliseconds); }
void Vibration::VibratePop() { Record(VibrationPulse::Kind::Pop, 50); }
void Vibration::VibratePeek() { Record(VibrationPulse::Kind::Peek, 100); }

std::vector<VibrationPulse> Vibration::Pulses() {
  std::lock_guard lock(S().mutex);
  return S().pulses;
}
void Vibration::ClearPulses() {
  std::lock_guard lock(S().mutex);
  S().pulses.clear();
  S().inits = 0;
}
int Vibration::initCount() {
  std::lock_guard lock(S().mutex);
  return S().inits;
}

}  // namespace ampere::platform
