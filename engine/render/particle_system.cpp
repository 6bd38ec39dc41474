/*
 * Simulates particles on the CPU. Each frame ParticleSystems::Run steps the live systems in
 * creation order; Simulate moves and ages the particles, drops the dead ones, then emits by rate
 * and by bursts through SpawnOne. Play resets the cycle clock, the fractional carry and the burst
 * counters that Simulate advances, and a system that does not loop stops playing once its last
 * particle is gone. The random draws of a system share one generator, so SeedOnce has to run
 * before the first spawn; Play and Emit see to that.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace ampere {

template <>
struct EnumNames<ParticleShape> {
  static constexpr std::pair<const char*, ParticleShape> values[] = {
      {"Point", ParticleShape::Point},           {"Sphere", ParticleShape::Sphere},
      {"Hemisphere", ParticleShape::Hemisphere}, {"Cone", ParticleShape::Cone},
      {"Circle", ParticleShape::Circle},         {"Box", ParticleShape::Box}};
};
template <>
struct EnumNames<SimulationSpace> {
  static constexpr std::pair<const char*, SimulationSpace> values[] = {
      {"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}, {"UI", SimulationSpace::UI}};
};

void Codec<RandomRange>::Read(const Json& j, RandomRange& v, FieldContext& ctx, const std::string& field) {
  if (j.is_number()) {
    Codec<float>::Read(j, v.min, ctx, field);
    v.max = v.min;
    return;
  }
  float two[2];
  ReadFloats(j, two, 2, field);
  v = {two[0], two[1]};
}

Json Codec<RandomRange>::Write(const RandomRange& v, FieldContext&) {
  if (v.min == v.max) return v.min;
  return Json::array({v.min, v.max});
}

float ParticleSystem::Pick(const RandomRange& r) {
  if (r.min == r.max) return r.min;
  std::uniform_real_distribution<float> d(std::min(r.min, r.max), std::max(r.min, r.max));
  return d(rng_);
}

void ParticleSystem::SeedOnce() {
  if (seeded_) return;
  rng_.seed(seed ? seed : static_cast<unsigned>(sequence() * 2654435761ull + 1));
  seeded_ = true;
}

void ParticleSystem::Play() {
  SeedOnce();
  if (paused_) {
    paused_ = false;
    return;
  }
  // A running cycle is left alone, but one that has finished emitting starts again even while its
  // old particles are still in flight.
  if (playing_ && !finishedEmitting_) return;
  playing_ = true;
  finishedEmitting_ = false;
  time_ = 0;
  emitCarry_ = 0;
  burstFired_.assign(bursts.size(), 0);
}

// Simulate tests playing_ only after it has moved the particles, so those already born finish
// their lives.
void ParticleSystem::Stop() {
  playing_ = false;
  paused_ = false;
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  SeedOnce();
  for (int i = 0; i < count; ++i) SpawnOne();
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = particles_;
  return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
  size_t n = count < 0 ? in.size() : std::min(in.size(), static_cast<size_t>(count));
  particles_.clear();
  for (size_t i = 0; i < n; ++i)
    if (in[i].remainingLifetime > 0) particles_.push_back(in[i]);
}

ParticleBurst ParticleSystem::GetBurst(int index) const {
  if (index < 0 || index >= burstCount()) return {};
  return bursts[static_cast<size_t>(index)];
}

void ParticleSystem::SetBurst(int index, const ParticleBurst& burst) {
  if (index < 0) return;
  // Growing fills the gap with default bursts that fire as well: setting index 2 on an empty list
  // leaves 0 and 1 emitting 10 particles each at time 0.
  if (index >= burstCount()) bursts.resize(static_cast<size_t>(index) + 1);
  bursts[static_cast<size_t>(index)] = burst;
  burstFired_.resize(bursts.size(), 0);
  // A burst set to a time already passed in this cycle still fires on the next step.
  if (burst.time >= time_) burstFired_[static_cast<size_t>(index)] = 0;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  // The tint fades from white to endColor and multiplies the particle's own colour: at half its
  // life, an end alpha of 0 halves the alpha. The lifetime test avoids dividing by zero.
  if (!colorOverLifetime || p.startLifetime <= 0) return p.color;
  float t = 1 - math::Clamp01(p.remainingLifetime / p.startLifetime);
  Color c = Color::Lerp(Color::White(), endColor, t);
  return {p.color.r * c.r, p.color.g * c.g, p.color.b * c.b, p.color.a * c.a};
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (p.startLifetime <= 0) return p.size;
  float t = 1 - math::Clamp01(p.remainingLifetime / p.startLifetime);
  return p.size * math::Lerp(1, endSizeMultiplier, t);
}

bool ParticleSystem::drawnWithUi() const {
  return simulationSpace == SimulationSpace::UI || object().GetComponentInParent<Canvas>() != nullptr;
}

Vec3 ParticleSystem::Gravity() const {
  Vec3 g(0, -9.81f * gravityModifier, 0);
  // Local particles are stored in the object's space, so world down is turned into it; otherwise a
  // tilted object's particles would fall sideways.
  if (simulationSpace == SimulationSpace::Local) return transform().InverseTransformDirection(g);
  return g;
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  std::uniform_real_distribution<float> u(0, 1);
  // Equal bands of z cover equal areas of a sphere, so a uniform z and angle give evenly spread
  // directions; the max keeps rounding from taking the root of a negative number.
  auto randomDirection = [&] {
    float z = u(rng_) * 2 - 1, a = u(rng_) * 2 * math::kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
  };
  Vec3 pos(0), dir(0, 0, 1);
  switch (shape) {
    case ParticleShape::Point: dir = randomDirection(); break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere:
      dir = randomDirection();
      if (shape == ParticleShape::Hemisphere) dir.z = std::abs(dir.z);
      // The cube root spreads points evenly through the volume: a draw of 0.125 lands at half the
      // radius, which encloses an eighth of the ball.
      pos = dir * shapeRadius * std::cbrt(u(rng_));
      break;
    case ParticleShape::Cone: {
      float a = u(rng_) * 2 * math::kPi, r = std::sqrt(u(rng_));
      Vec2 disc(std::cos(a) * r, std::sin(a) * r);
      pos = Vec3(disc * shapeRadius, 0);
      // The disc offset sets both the start and the slant, so a particle at the centre goes
      // straight ahead and one on the rim leans by the full angle. Past 89 degrees the tangent
      // would run towards infinity.
      float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * math::kDeg2Rad);
      dir = glm::normalize(Vec3(disc * spread, 1));
      break;
    }
    case ParticleShape::Circle: {
      float a = u(rng_) * 2 * math::kPi, r = std::sqrt(u(rng_));
      dir = Vec3(std::cos(a), std::sin(a), 0);
      pos = dir * r * shapeRadius;
      break;
    }
    case ParticleShape::Box: pos = Vec3(u(rng_) - 0.5f, u(rng_) - 0.5f, u(rng_) - 0.5f) * shapeBoxSize; break;
  }
  Particle p;
  float speed = Pick(startSpeed);
  if (simulationSpace == SimulationSpace::Local) {
    p.position = pos;
    p.velocity = dir * speed;
  } else {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(dir) * speed;
  }
  p.color = startColor;
  p.size = Pick(startSize);
  p.startLifetime = p.remainingLifetime = std::max(0.001f, Pick(startLifetime));
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt < 0) return;
  // Age and move the live particles first, then emit (new ones start where they are born).
  Vec3 g = Gravity();
  for (auto& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   particles_.end());
  if (!playing_) return;
  if (!finishedEmitting_) {
    time_ += dt;
    if (emissionEnabled) {
      // Counts are capped by the room left, so absurd authored rates cannot stall a frame.
      auto room = [&] { return std::max(0, maxParticles - static_cast<int>(particles_.size())); };
      emitCarry_ += std::max(0.0f, rateOverTime) * dt;
      if (emitCarry_ >= 1) {
        // Taking the whole amount off the carry even when room is short means a full system saves
        // up no backlog. At 10 per second and steps of 0.05 s, the carry reaches 1 every second
        // step.
        double due = std::floor(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        int n = static_cast<int>(std::min<double>(due, room()));
        for (int k = 0; k < n; ++k) SpawnOne();
      }
      burstFired_.resize(bursts.size(), 0);
      for (size_t i = 0; i < bursts.size(); ++i) {
        const ParticleBurst& b = bursts[i];
        if (b.time > time_) continue;
        int cycles = std::max(1, b.cycles);
        // The cycles due by now: a burst at 1 s with interval 0.5 has floor(0.6 / 0.5) + 1 = 2 due
        // at 1.6 s, and burstFired_ takes off those already done. Without an interval all cycles
        // go at once.
        double dueCycles = b.interval > 0 ? std::floor((time_ - b.time) / b.interval) + 1 : cycles;
        // The minimum is taken as a double because a tiny interval can give more cycles than an
        // int holds.
        int due = static_cast<int>(std::min<double>(cycles, dueCycles));
        if (due <= burstFired_[i]) continue;
        double count = static_cast<double>(due - burstFired_[i]) * std::max(0, b.count);
        int n = static_cast<int>(std::min<double>(count, room()));
        for (int k = 0; k < n; ++k) SpawnOne();
        burstFired_[i] = due;
      }
    }
    if (time_ >= duration) {
      if (loop) {
        // The overshoot carries into the next cycle, so 5.02 s of a 5 s duration restarts at 0.02
        // and long steps cause no drift. The lower limit on the divisor covers a zero duration.
        time_ = std::fmod(time_, std::max(duration, 0.001f));
        burstFired_.assign(bursts.size(), 0);
      } else {
        finishedEmitting_ = true;
      }
    }
  }
  if (finishedEmitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnLive() {
  if (auto* w = object().world())
    if (auto* s = w->GetSystem<ParticleSystems>()) {
      s->Add(this);
      registered_ = true;
    }
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnNotLive() {
  if (!registered_) return;
  if (auto* w = object().world())
    if (auto* s = w->GetSystem<ParticleSystems>()) s->Remove(this);
  registered_ = false;
}

void ParticleSystem::OnFree() { OnNotLive(); }

void ParticleSystem::Visit(Fields& f) {
  Renderer::Visit(f);
  f("duration", duration)("loop", loop)("playOnAwake", playOnAwake)("startLifetime", startLifetime);
  f("startSpeed", startSpeed)("startSize", startSize)("startColor", startColor);
  f("colorOverLifetime", colorOverLifetime)("endColor", endColor)("endSizeMultiplier", endSizeMultiplier);
  f("gravityModifier", gravityModifier)("maxParticles", maxParticles, 0, INT_MAX)("simulationSpace",
                                                                                  simulationSpace);
  f("emissionEnabled", emissionEnabled)("rateOverTime", rateOverTime)("bursts", bursts);
  f("shape", shape)("shapeAngle", shapeAngle)("shapeRadius", shapeRadius)("shapeBoxSize", shapeBoxSize);
  f("seed", seed);
}

// Each pointer in the copy is looked up in live_ again before it is used, so a system removed
// during the pass is skipped, and one added waits for the next frame.
void ParticleSystems::Run(Phase, float dt) {
  // Copy: a system's hooks may add or remove others.
  auto live = live_;
  for (auto* ps : live)
    if (std::find(live_.begin(), live_.end(), ps) != live_.end()) ps->Simulate(dt);
}

void ParticleSystems::Add(ParticleSystem* ps) {
  if (std::find(live_.begin(), live_.end(), ps) != live_.end()) return;
  auto at = std::lower_bound(live_.begin(), live_.end(), ps, [](ParticleSystem* a, ParticleSystem* b) {
    return a->sequence() < b->sequence();
  });
  live_.insert(at, ps);
}

void ParticleSystems::Remove(ParticleSystem* ps) {
  live_.erase(std::remove(live_.begin(), live_.end(), ps), live_.end());
}

AMPERE_COMPONENT(ParticleSystem);
AMPERE_SYSTEM(ParticleSystems);

}  // namespace ampere
