#pragma once
// Particle systems: emission over time and in bursts from a shape, lifetime, speed, size,
// colour (optionally towards an end colour over each particle's life), gravity, and a
// simulation space: local to the object, world, or the UI's own coordinates (drawn over the
// scene with the interface). Live particles can be read and written back.
#include <random>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/renderer.h"

namespace ampere {

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  Color color = Color::White();  // the particle's own colour
  float size = 1;
  float remainingLifetime = 1;
  float startLifetime = 1;
  float rotation = 0;  // degrees
};

// A value picked at random between two bounds (equal bounds: a constant). Scene files write a
// number or [min, max].
struct RandomRange {
  float min = 0, max = 0;
  RandomRange() = default;
  RandomRange(float v) : min(v), max(v) {}
  RandomRange(float a, float b) : min(a), max(b) {}
};
template <>
struct Codec<RandomRange> {
  static void Read(const Json& j, RandomRange& v, FieldContext& ctx, const std::string& field);
  static Json Write(const RandomRange& v, FieldContext& ctx);
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
  void Visit(Fields& f) { f("time", time)("count", count)("cycles", cycles)("interval", interval); }
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Circle, Box };
enum class SimulationSpace { Local, World, UI };

class ParticleSystem : public Renderer {
 public:
  // Main settings.
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  RandomRange startLifetime{5};
  RandomRange startSpeed{5};
  RandomRange startSize{1};
  Color startColor = Color::White();
  bool colorOverLifetime = false;
  Color endColor{1, 1, 1, 0};   // reached at the end of life when colorOverLifetime
  float endSizeMultiplier = 1;  // size at the end of life, relative to the start size
  float gravityModifier = 0;
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Emission.
  bool emissionEnabled = true;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  // Shape (emitting along the object's forward).
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;  // degrees, cone
  float shapeRadius = 1;
  Vec3 shapeBoxSize{1, 1, 1};
  unsigned seed = 0;  // 0: from the creation order (runs stay reproducible)

  void Play();
  void Stop();  // stops emitting; live particles live on
  void Pause();
  void Clear();  // removes every live particle
  void Emit(int count);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_ && !finishedEmitting_; }
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  // Copies the live particles into `out` (resized to fit); returns their count.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles with the first `count` of `in` (all when count < 0); particles
  // whose remaining life is not positive are dropped.
  void SetParticles(const std::vector<Particle>& in, int count = -1);
  const std::vector<Particle>& particles() const { return particles_; }

  int burstCount() const { return static_cast<int>(bursts.size()); }
  ParticleBurst GetBurst(int index) const;
  void SetBurst(int index, const ParticleBurst& burst);  // grows the list when needed

  // A particle's colour and size now (with the over-lifetime changes applied).
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  // Advances the simulation (the engine calls this once a frame with the game's delta).
  void Simulate(float dt);
  // Drawn with the interface (UI space, or placed under a canvas).
  bool drawnWithUi() const;

  void Visit(Fields& f) override;

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override;

 private:
  Vec3 Gravity() const;
  void SeedOnce();
  void SpawnOne();
  float Pick(const RandomRange& r);
  std::vector<Particle> particles_;
  std::vector<int> burstFired_;
  std::minstd_rand rng_;
  bool seeded_ = false;
  bool playing_ = false, paused_ = false, finishedEmitting_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
  bool registered_ = false;
};

// Steps every live particle system of a world once a frame.
class ParticleSystems : public System {
 public:
  explicit ParticleSystems(World&) : System({Phase::AfterUpdate}) {}
  void Run(Phase, float dt) override;
  void Add(ParticleSystem* ps);
  void Remove(ParticleSystem* ps);

 private:
  std::vector<ParticleSystem*> live_;
};

}  // namespace ampere
