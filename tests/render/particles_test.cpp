/*
 * Steps worlds holding one particle system each, without a window, and checks how many particles
 * live, where they are and whether the system still plays. Particles are copied out with
 * GetParticles, edited in the copy and handed back with SetParticles. Times and counts are chosen
 * so that the expected numbers follow from rate, burst, lifetime and duration.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// Nothing plays until Play is called. A speed of 0 keeps particles where they are born, and a
// lifetime of 2 lets them outlive the duration of 1.
const char* kBurst =
    R"({"objects": [{"name": "P", "position": [1, 2, 0], "components": [{"type": "ParticleSystem",
  "playOnAwake": false, "loop": false, "duration": 1, "rateOverTime": 0, "startLifetime": 2, "startSpeed": 0,
  "simulationSpace": "World", "bursts": [{"time": 0, "count": 5}]}]}]})";

TEST(Particles, LiveParticlesReadAndWriteBack) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kBurst));
  auto* ps = w.Get<ParticleSystem>("P");
  EXPECT_FALSE(ps->isPlaying());
  // Replaces the scene's burst of 5 before playing, so 12 particles come out.
  ps->SetBurst(0, {0, 12});
  ps->Play();
  w.StepFrames(1);
  std::vector<Particle> live;
  ASSERT_EQ(ps->GetParticles(live), 12);
  for (auto& p : live) EXPECT_LE(glm::distance(Vec2(p.position), Vec2(1, 2)), 1.01f);  // on the cone's base
  // Move, recolour and shorten some; drop one by ending its life.
  live[0].position = {5, 5, 0};
  live[0].velocity = {1, 0, 0};
  live[1].color = Color::Clear();
  live[2].remainingLifetime = 0;
  // Only the first 10 of 12 are written back, and the one without life goes too: 10 - 1 = 9.
  ps->SetParticles(live, 10);
  std::vector<Particle> back;
  ASSERT_EQ(ps->GetParticles(back), 9);
  // Indexes 0 and 1 lie before the dropped particle, so they keep their places.
  EXPECT_EQ(back[0].position, Vec3(5, 5, 0));
  EXPECT_EQ(back[1].color, Color::Clear());
  // The simulation carries on from what was written.
  w.StepFrames(1);
  ps->GetParticles(back);
  // A velocity of 1 moves the particle by exactly one frame time.
  EXPECT_NEAR(back[0].position.x, 5 + w->frameTime(), 1e-4);
}

TEST(Particles, StoppingKeepsLiveParticlesAndAFinishedSystemStopsPlaying) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(kBurst));
  auto* ps = w.Get<ParticleSystem>("P");
  ps->Play();
  w.StepFrames(1);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5);
  w.StepSeconds(2.1);
  EXPECT_EQ(ps->particleCount(), 0);
  // Played through: the one-shot burst, then silence after its duration and the particles' life.
  ps->Play();
  // At 1.5 s the duration of 1 is over but the particles live until 2, so the system still counts
  // as playing; at 2.5 s both are over.
  w.StepSeconds(1.5);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5);
  w.StepSeconds(1);
  EXPECT_FALSE(ps->isPlaying());
}

TEST(Particles, EmissionRateGravityAndLocalSpace) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(
      R"({"objects": [{"name": "P", "position": [0, 10, 0], "components": [{"type": "ParticleSystem",
    "rateOverTime": 50, "startLifetime": 10, "startSpeed": 0, "gravityModifier": 1, "shape": "Point"}]}]})"));
  auto* ps = w.Get<ParticleSystem>("P");
  w.StepSeconds(1);
  // A lifetime of 10 means none has died yet; the tolerance of 1 allows for frame rounding.
  EXPECT_NEAR(ps->particleCount(), 50, 1);
  std::vector<Particle> live;
  ps->GetParticles(live);
  // The first one has fallen for about a second, in the object's own space.
  EXPECT_NEAR(live[0].position.y, -0.5f * 9.81f, 0.6f);
  // A full second of gravity gives 9.81; the bound of 9 leaves room for the short wait before the
  // first particle.
  EXPECT_LT(live[0].velocity.y, -9);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

TEST(Particles, AbsurdRatesAndBurstsAreCappedByTheParticleLimit) {
  TestWorld w;
  // An interval of 0 makes all the cycles due at once, 4e18 particles in total, more than a 32-bit
  // int holds. Only maxParticles bounds the result.
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem",
    "rateOverTime": 1e12, "maxParticles": 300,
    "bursts": [{"time": 0, "count": 2000000000, "cycles": 2000000000, "interval": 0}]}]}]})"));
  w.StepFrames(3);
  EXPECT_EQ(w.Get<ParticleSystem>("P")->particleCount(), 300);
}

TEST(Particles, RepeatedBurstsFireOncePerInterval) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem",
    "rateOverTime": 0, "startLifetime": 10, "loop": false, "duration": 3,
    "bursts": [{"time": 0.5, "count": 4, "cycles": 3, "interval": 0.5}]}]}]})"));
  // Bursts fall at 0.5, 1.0 and 1.5 s and nothing dies within 10 s, so the count goes from 0 at
  // 0.45 s to 4 at 0.55 s and 12 at 2.05 s.
  auto* ps = w.Get<ParticleSystem>("P");
  w.StepSeconds(0.45);
  EXPECT_EQ(ps->particleCount(), 0);
  w.StepSeconds(0.1);
  EXPECT_EQ(ps->particleCount(), 4);
  w.StepSeconds(1.5);
  EXPECT_EQ(ps->particleCount(), 12);
}

}  // namespace
}  // namespace ampere::testing
