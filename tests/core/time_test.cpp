/*
 * Checks how stepped frames turn into fixed steps, game time and delayed work. A Timed behaviour
 * counts its fixed steps and appends a stamped event whenever a routine or named operation runs;
 * the tests step a fresh world and then read those records. Stamps use unscaled time, so slowed
 * game-time waits show up as later stamps while real-time waits do not. Work must be started
 * before the world is stepped, since the waits end during frames.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

class Timed : public Behaviour {
 public:
  std::vector<std::string> events;
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
  // The stamp is in hundredths of a second, so 2.5 s becomes "mark@250". Adding 0.5 before the
  // cast rounds to nearest; without it a clock at 0.999999 would stamp 99 instead of 100.
  void Mark() { events.push_back("mark@" + std::to_string(static_cast<int>(Time::unscaledTime() * 100 + 0.5))); }
  void Stamp(const std::string& what) {
    events.push_back(what + "@" + std::to_string(static_cast<int>(Time::unscaledTime() * 100 + 0.5)));
  }
  Routine GameWait() {
    co_await Wait(1.0);
    Stamp("game");
  }
  Routine RealWait() {
    co_await WaitRealtime(1.0);
    Stamp("real");
  }
  Routine Child() {
    co_await NextFrame();
    Stamp("child");
  }
  // Awaiting Child holds this routine until the child has ended, which fixes the order child,
  // parent, mark, until. The condition looks at the last event, so it turns true once the delayed
  // Mark has run.
  Routine Parent() {
    co_await Child();
    Stamp("parent");
    bool flag = false;
    Invoke("Mark", 0.5f);
    co_await WaitUntil([this] { return !events.empty() && events.back().rfind("mark", 0) == 0; });
    (void)flag;
    Stamp("until");
  }
  // Invoke finds operations by the names given here, so "Mark" can be called while an unlisted
  // name is reported as an error.
  static void Describe(TypeBuilder<Timed>& t) { t.Op("Mark", &Timed::Mark); }
};
AMPERE_COMPONENT(Timed);

struct FpsCase {
  int fps;
  int frames;
  int expectedSteps;  // over `frames` frames
  int maxInOneFrame;
};

TEST(Time, FixedStepsPerFrameAtCommonFrameRates) {
  // A fixed step is 0.02 s, so one second holds 50. At 30 fps a frame covers 1.67 steps and some
  // frames run two; at 60 and 144 fps a frame is shorter than a step, so one is the most.
  for (FpsCase c : {FpsCase{30, 30, 50, 2}, FpsCase{60, 60, 50, 1}, FpsCase{144, 144, 50, 1}}) {
    TestWorld w;
    w->SetTargetFrameRate(c.fps);
    auto* t = w->CreateObject("T")->AddComponent<Timed>();
    int most = 0;
    for (int i = 0; i < c.frames; ++i) {
      w->StepFrames(1);
      most = std::max(most, w->fixedStepsLastFrame());
    }
    EXPECT_EQ(t->fixedSteps, c.expectedSteps) << c.fps << " fps";
    EXPECT_EQ(most, c.maxInOneFrame) << c.fps << " fps";
    EXPECT_NEAR(w->time(), 1.0, 1e-6);
  }
}

TEST(Time, HitchIsCappedAndTimeScaleApplies) {
  TestWorld w;
  // Five seconds would need 250 steps of 0.02 s; the cap bounds what a single frame may run.
  w->Step(5.0);  // a five-second hitch
  EXPECT_LE(w->fixedStepsLastFrame(), World::kMaxFixedStepsPerFrame);
  w->SetTimeScale(0.5f);
  // Measuring from here keeps the hitch out of the sum: 0.1 s at half speed adds 0.05 s of game
  // time.
  double before = w->time();
  w->Step(0.1);
  EXPECT_NEAR(w->time() - before, 0.05, 1e-6);
  EXPECT_NEAR(w->unscaledDeltaTime(), 0.1, 1e-6);
  w->SetTimeScale(0);
  w->StepFrames(10);
  EXPECT_EQ(w->fixedStepsLastFrame(), 0);
}

TEST(Time, RoutinesAndDelayedCallsUnderSlowMotion) {
  TestWorld w;
  w->SetTimeScale(0.2f);
  auto* t = w->CreateObject("T")->AddComponent<Timed>();
  t->StartRoutine(t->GameWait());
  t->StartRoutine(t->RealWait());
  t->Invoke("Mark", 0.5f);
  // At scale 0.2 the 0.5 s call comes due after 2.5 s and the 1 s wait after 5 s, so six seconds
  // cover both.
  w.StepSeconds(6);
  // Game-time waits stretch five-fold; the real-time wait does not.
  ASSERT_EQ(t->events.size(), 3u);
  EXPECT_EQ(t->events[0], "real@100");
  EXPECT_EQ(t->events[1], "mark@250");
  EXPECT_EQ(t->events[2], "game@500");
}

TEST(Time, NestedRoutinesWaitUntilAndStopOnDestroy) {
  TestWorld w;
  auto* t = w->CreateObject("T")->AddComponent<Timed>();
  RoutineHandle h = t->StartRoutine(t->Parent());
  w.StepSeconds(1);
  EXPECT_TRUE(h.finished());
  ASSERT_GE(t->events.size(), 4u);
  // Prefixes are compared because the exact stamps depend on frame length. Index 2 is the mark
  // that releases the wait.
  EXPECT_EQ(t->events[0].substr(0, 6), "child@");
  EXPECT_EQ(t->events[1].substr(0, 7), "parent@");
  EXPECT_EQ(t->events[3].substr(0, 6), "until@");

  auto* u = w->CreateObject("U")->AddComponent<Timed>();
  RoutineHandle g = u->StartRoutine(u->GameWait());
  u->Invoke("Mark", 0.5f);
  // The Ref turns false once the object is destroyed, whereas u dangles, so nothing below reads
  // through u. Two seconds outlast both the pending wait and the pending call.
  Ref<Timed> ref = u;
  Destroy(&u->object());
  w.StepSeconds(2);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(g.finished());  // stopped, and nothing ran on the freed behaviour
}

TEST(Time, UnknownOperationIsAnErrorNotASilentNoOp) {
  TestWorld w;
  auto* t = w->CreateObject("T")->AddComponent<Timed>();
  t->Invoke("NoSuchThing", 0.1f);
  EXPECT_FALSE(t->IsInvoking("NoSuchThing"));
  EXPECT_TRUE(w.Logged("has no operation \"NoSuchThing\""));
  t->Invoke("Mark", 1);
  EXPECT_TRUE(t->IsInvoking("Mark"));
  t->CancelInvoke("Mark");
  // Waiting past the one-second delay proves that the cancelled call does not fire late.
  w.StepSeconds(2);
  EXPECT_TRUE(t->events.empty());
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {
// 0.02 has no exact binary form, so rounding errors could build up over 500 frames and leave one
// frame with no step and a later one with two.
TEST(Time, FramesOfOneFixedStepNeverSkipAStep) {
  TestWorld w;
  for (int i = 0; i < 500; ++i) {
    w->Step(0.02);
    ASSERT_EQ(w->fixedStepsLastFrame(), 1) << "frame " << i;
  }
}
}  // namespace
}  // namespace ampere::testing
