/*
 * Runs tweens against a live test world and reads back what they wrote. The fixture owns the
 * world, Make builds a target carrying the components the tweens act on, and Frames advances time
 * in fixed steps. A typical test starts a tween, steps a counted number of frames, then compares
 * the target's value, the handle's active() and a completion counter. Frame counts are therefore
 * part of what is expected, not just waiting time. The later tests cover kills, callbacks that
 * touch other tweens, time scale, and targets or scenes that go away mid-run.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/support/test_world.h"

namespace ampere {
namespace {

// Ten frames make one second at time scale 1. The frame counts in the tests are worked out from
// this value, so changing it means changing them too.
constexpr double kFrame = 0.1;

// A quaternion and its negation are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so this limit accepts
// a difference of about half a degree.
bool SameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }
void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
  EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// A component rather than a plain counter, so that a completion can be bound to an owner that the
// world can destroy.
struct Listener : Behaviour {
  int calls = 0;
  void Heard() { ++calls; }
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : test({.withStore = false}), world(test.world()) {}

  // An object under a moved, turned parent, so that world and local values differ.
  Object& Make(const std::string& name = "Target") {
    Object* parent = world.CreateObject(name + "Parent");
    // With this parent, a tween that wrote in the wrong space would miss its end. Local (4, 0, 0),
    // for example, lies at world x of about 12.83, not 4 or 14.
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(math::Euler(0, 45, 0));
    Object* o = world.CreateObject(name, &parent->transform());
    o->AddComponent<Image>();
    o->AddComponent<Text>();
    o->AddComponent<Slider>();
    o->AddComponent<MeshRenderer>();
    return *o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }

  // Must stay declared before world: members are initialised in declaration order, and world is
  // bound to what test.world() returns.
  testing::TestWorld test;
  World& world;
};

// One row of the table below. start has to return a tween lasting one second, because the loop
// checks it after nine and ten frames. expectEnd runs twice, so it should only read.
struct KindCase {
  const char* name;
  std::function<Tween(Object&)> start;
  std::function<void(Object&)> expectEnd;
};

// Besides plain moves, the table holds ends that differ from the number passed in: a punch returns
// to the starting scale, a slider sent to 3 stops at 1, a fill sent to 1.015 stops at 1, and a
// 720° turn ends where it began.
TEST_F(TweenTest, EachKindEndsOnItsValue) {
  const Color teal{0, 0.5f, 0.5f, 0.25f};
  auto pos = [](Object& o) { return o.transform().position(); };
  auto local = [](Object& o) { return o.transform().localPosition(); };
  auto scale = [](Object& o) { return o.transform().localScale(); };
  auto image = [](Object& o) -> Image& { return *o.GetComponent<Image>(); };
  auto text = [](Object& o) -> Text& { return *o.GetComponent<Text>(); };
  auto slider = [](Object& o) -> Slider& { return *o.GetComponent<Slider>(); };
  auto renderer = [](Object& o) -> MeshRenderer& { return *o.GetComponent<MeshRenderer>(); };
  auto rotatesTo = [](Quat q) {
    // Captures q by value, since the parameter is gone by the time the returned check runs.
    return [q](Object& o) { EXPECT_TRUE(SameRotation(o.transform().rotation(), q)); };
  };
  auto turnsTo = [](Quat q) {
    return [q](Object& o) { EXPECT_TRUE(SameRotation(o.transform().localRotation(), q)); };
  };
  // The object starts at world (10, 0, 0), local (0, 0, 0), turned 45° about y by its parent.
  // clang-format off
  const KindCase cases[] = {
      {"Move", [](Object& o) { return tween::Move(o.transform(), {1, 2, 3}, 1); }, [&](Object& o) { ExpectVec(pos(o), {1, 2, 3}); }},
      {"MoveX", [](Object& o) { return tween::MoveX(o.transform(), 4, 1); }, [&](Object& o) { ExpectVec(pos(o), {4, 0, 0}); }},
      {"MoveY", [](Object& o) { return tween::MoveY(o.transform(), 4, 1); }, [&](Object& o) { ExpectVec(pos(o), {10, 4, 0}); }},
      {"MoveZ", [](Object& o) { return tween::MoveZ(o.transform(), 4, 1); }, [&](Object& o) { ExpectVec(pos(o), {10, 0, 4}); }},
      {"LocalMove", [](Object& o) { return tween::LocalMove(o.transform(), {1, 2, 3}, 1); }, [&](Object& o) { ExpectVec(local(o), {1, 2, 3}); }},
      {"LocalMoveX", [](Object& o) { return tween::LocalMoveX(o.transform(), 4, 1); }, [&](Object& o) { ExpectVec(local(o), {4, 0, 0}); }},
      {"LocalMoveY", [](Object& o) { return tween::LocalMoveY(o.transform(), 4, 1); }, [&](Object& o) { ExpectVec(local(o), {0, 4, 0}); }},
      {"LocalMoveZ", [](Object& o) { return tween::LocalMoveZ(o.transform(), 4, 1); }, [&](Object& o) { ExpectVec(local(o), {0, 0, 4}); }},
      {"Rotate", [](Object& o) { return tween::Rotate(o.transform(), {30, 90, 0}, 1); }, rotatesTo(math::Euler(30, 90, 0))},
      {"LocalRotate", [](Object& o) { return tween::LocalRotate(o.transform(), {30, 90, 0}, 1); }, turnsTo(math::Euler(30, 90, 0))},
      {"RotateBeyond360", [](Object& o) { return tween::Rotate(o.transform(), {360, 90, 0}, 1, RotateMode::Beyond360); }, rotatesTo(math::Euler(0, 90, 0))},
      {"LocalRotateBeyond360", [](Object& o) { return tween::LocalRotate(o.transform(), {0, 0, 720}, 1, RotateMode::Beyond360); }, turnsTo(Quat{1, 0, 0, 0})},
      {"Scale", [](Object& o) { return tween::Scale(o.transform(), 2, 1); }, [&](Object& o) { ExpectVec(scale(o), {2, 2, 2}); }},
      {"ScaleY", [](Object& o) { return tween::ScaleY(o.transform(), 0.1f, 1); }, [&](Object& o) { ExpectVec(scale(o), {1, 0.1f, 1}); }},
      {"PunchScale", [](Object& o) { return tween::PunchScale(o.transform(), {0.3f, 0.3f, 0.3f}, 1, 2, 1); }, [&](Object& o) { ExpectVec(scale(o), {1, 1, 1}); }},
      {"TintMaterial", [&](Object& o) { return tween::Tint(renderer(o), teal, 1); }, [&](Object& o) { EXPECT_EQ(renderer(o).material().color, teal); }},
      {"TintImage", [&](Object& o) { return tween::Tint(image(o), teal, 1); }, [&](Object& o) { EXPECT_EQ(image(o).color, teal); }},
      {"TintText", [&](Object& o) { return tween::Tint(text(o), teal, 1); }, [&](Object& o) { EXPECT_EQ(text(o).color, teal); }},
      {"FadeImage", [&](Object& o) { return tween::Fade(image(o), 0, 1); }, [&](Object& o) { EXPECT_EQ(image(o).color, (Color{1, 1, 1, 0})); }},
      {"FadeText", [&](Object& o) { return tween::Fade(text(o), 0.5f, 1); }, [&](Object& o) { EXPECT_EQ(text(o).color, (Color{1, 1, 1, 0.5f})); }},
      {"SliderValue", [&](Object& o) { return tween::Value(slider(o), 0.6f, 1); }, [&](Object& o) { EXPECT_FLOAT_EQ(slider(o).value(), 0.6f); }},
      {"SliderValuePastRange", [&](Object& o) { return tween::Value(slider(o), 3, 1); }, [&](Object& o) { EXPECT_FLOAT_EQ(slider(o).value(), 1); }},
      {"FillAmountPastFull", [&](Object& o) { image(o).fillAmount = 0; return tween::FillAmount(image(o), 1.015f, 1); }, [&](Object& o) { EXPECT_FLOAT_EQ(image(o).fillAmount, 1); }},
      {"ToFloat", [](Object& o) { auto* s = o.GetComponent<Slider>(); return tween::To(*s, [s] { return s->maxValue; }, [s](float v) { s->maxValue = v; }, 5.0f, 1); },
       [&](Object& o) { EXPECT_EQ(slider(o).maxValue, 5); }},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object& o = Make(c.name);
    // The callback refers to this loop-local counter, so the tween has to be over before the pass
    // ends.
    int completions = 0;
    Tween t = c.start(o).OnComplete([&] { ++completions; });
    Frames(9);
    EXPECT_TRUE(t.active());
    EXPECT_EQ(completions, 0);
    // The end is expected on exactly this frame, although 0.1 has no exact binary form and ten of
    // them summed as doubles fall just short of 1.
    Frames(1);
    c.expectEnd(o);
    EXPECT_FALSE(t.active());
    Frames(5);
    EXPECT_EQ(completions, 1);
    c.expectEnd(o);  // nothing writes after the end
  }
}

TEST_F(TweenTest, ProgressFollowsTheEase) {
  // Positions at half time on the way from 0 to 10. Linear gives 10 * 0.5 = 5, and the cubic gives
  // 10 * 0.5³ = 1.25. The default's 7.5 is what 1 - (1 - 0.5)² = 0.75 yields.
  struct {
    Ease ease;
    float halfway;
  } cases[] = {{Ease::Linear, 5}, {kDefaultEase, 7.5f}, {Ease::InCubic, 1.25f}};
  for (auto c : cases) {
    // A new object for each ease, because the previous tween is only half done and still writing
    // to its own target.
    Object& o = Make();
    tween::LocalMoveX(o.transform(), 10, 1).SetEase(c.ease);
    Frames(5);
    EXPECT_NEAR(o.transform().localPosition().x, c.halfway, 1e-4);
  }
  Object& o = Make();
  tween::LocalMoveX(o.transform(), 10, 1);  // no ease given: the default
  Frames(5);
  EXPECT_NEAR(o.transform().localPosition().x, 7.5f, 1e-4);
}

TEST_F(TweenTest, RotationModes) {
  Object& o = *world.CreateObject("Spinner");
  // Shortest: 350° to 10° of yaw passes through 0°, not 180°.
  o.transform().SetRotation(math::Euler(0, 350, 0));
  // The short way is 20°, so half time adds 10° to 350° and lands on the identity.
  tween::Rotate(o.transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
  Frames(5);
  EXPECT_TRUE(SameRotation(o.transform().rotation(), Quat{1, 0, 0, 0}));
  // Lets the first tween finish, so it does not write over the rotation set next.
  Frames(5);

  // Beyond360: a full somersault about x, through every quarter.
  o.transform().SetRotation(Quat{1, 0, 0, 0});
  // Four frames of 90° each. Start and end are the same orientation, so only the checks in between
  // show that the object turned at all.
  tween::Rotate(o.transform(), {360, 0, 0}, 0.4f, RotateMode::Beyond360).SetEase(Ease::Linear);
  for (float degrees : {90.0f, 180.0f, 270.0f, 360.0f}) {
    SCOPED_TRACE(degrees);
    Frames(1);
    EXPECT_TRUE(SameRotation(o.transform().rotation(), math::Euler(degrees, 0, 0)));
  }
  // The same end with the shortest way does not turn at all.
  tween::Rotate(o.transform(), {360, 0, 0}, 0.4f).SetEase(Ease::Linear);
  // Half time, where the Beyond360 turn above stood at 180°.
  Frames(2);
  EXPECT_TRUE(SameRotation(o.transform().rotation(), Quat{1, 0, 0, 0}));
}

TEST_F(TweenTest, SingleAxisTweensShareAnObject) {
  Object& o = Make();
  tween::LocalMoveX(o.transform(), 3, 1);
  // Ends at half time while the x tween goes on for five more frames. If that one wrote back the
  // whole vector, y would not stay at 4.
  tween::LocalMoveY(o.transform(), 4, 0.5f);
  tween::ScaleX(o.transform(), 2, 1);
  tween::ScaleZ(o.transform(), 0.5f, 1);
  Frames(10);
  ExpectVec(o.transform().localPosition(), {3, 4, 0});
  ExpectVec(o.transform().localScale(), {2, 1, 0.5f});
}

TEST_F(TweenTest, ZeroOrBadDurationLandsOnTheNextUpdate) {
  // Zero, negative, NaN and infinite durations all act as "finish at once". NaN needs its own case
  // because every ordered comparison with it is false, so a check such as duration <= 0 would let
  // it through.
  for (float duration : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(duration);
    Object& o = Make();
    int completions = 0;
    // The NaN delay must count as no delay, or the tween would not land on the first frame.
    tween::LocalMoveX(o.transform(), 3, duration).SetDelay(std::nanf("")).OnComplete([&] { ++completions; });
    Frames(1);
    EXPECT_EQ(o.transform().localPosition().x, 3);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartAfterIt) {
  Object& o = Make();
  int completions = 0;
  tween::LocalMoveX(o.transform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
    ++completions;
  });
  Frames(3);
  EXPECT_EQ(o.transform().localPosition().x, 0);
  o.transform().SetLocalPosition({2, 0, 0});  // moved by someone else while the tween waits
  Frames(7);                                  // 0.5 s into the tween
  // Start 2, end 10, half time: 2 + 8 * 0.5 = 6. A start read when the tween was created would
  // give 5 here.
  EXPECT_NEAR(o.transform().localPosition().x, 6, 1e-4);
  // Brings the clock to 1.4 s, one frame before the delay and the duration together run out at 1.5
  // s.
  Frames(4);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(o.transform().localPosition().x, 10);
}

TEST_F(TweenTest, KillStopsEveryTweenOfItsTarget) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    Object& o = Make();
    Object& other = Make("Other");
    auto& image = *o.GetComponent<Image>();
    int completions = 0;
    tween::LocalMove(o.transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    tween::Fade(image, 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // Still waiting when Kill is called, yet it counts among the three. On completion its end of 7
    // is applied after the first tween's 10, so 7 is what remains.
    tween::LocalMoveX(o.transform(), 7, 1).SetDelay(3).OnComplete([&] { ++completions; });  // not started yet
    tween::LocalMoveX(other.transform(), 5, 1);
    Frames(5);

    EXPECT_EQ(tween::Kill(o, complete), 3);
    // Checked before another step: completing kills run their callbacks inside the Kill call.
    EXPECT_EQ(completions, complete ? 3 : 0);
    const float x = complete ? 7 : 5;  // completed: the later tween's end wins; killed: halfway
    EXPECT_NEAR(o.transform().localPosition().x, x, 1e-4);
    EXPECT_NEAR(image.color.a, complete ? 0 : 0.5f, 1e-4);
    // Reaches 4.5 s in total, past the 4 s at which the delayed tween would have ended by itself.
    Frames(40);
    EXPECT_EQ(completions, complete ? 3 : 0);  // no second completion, no late one
    EXPECT_NEAR(o.transform().localPosition().x, x, 1e-4);
    EXPECT_EQ(tween::Kill(o, complete), 0);
    EXPECT_EQ(other.transform().localPosition().x, 5);  // the other object's tween ran on
  }
}

TEST_F(TweenTest, KillOfOneComponentLeavesTheOthers) {
  Object& o = Make();
  auto& image = *o.GetComponent<Image>();
  tween::LocalMoveX(o.transform(), 10, 1);
  Tween fade = tween::Fade(image, 0, 1);
  // Given a component instead of the object, Kill reaches only the tweens on that component, so
  // the fade on the image keeps running.
  EXPECT_EQ(tween::Kill(o.transform()), 1);
  Frames(10);
  EXPECT_EQ(o.transform().localPosition().x, 0);
  EXPECT_EQ(image.color.a, 0);

  Tween fill = tween::FillAmount(image, 0.25f, 1);
  // Completing through the handle writes the end value at once, with no frame in between.
  fill.Kill(true);
  EXPECT_EQ(image.fillAmount, 0.25f);
  EXPECT_FALSE(fill.active());
  EXPECT_FALSE(fade.active());
}

TEST_F(TweenTest, CompletionsMayStartAndKillTweens) {
  Object& a = Make("A");
  Object& b = Make("B");
  int bDone = 0;
  Tween back;
  tween::LocalMoveX(b.transform(), 10, 5).OnComplete([&] {
    ++bDone;
    tween::Kill(a);  // a's first tween is already finished; nothing else to kill yet
    tween::Kill(b);  // its own, already finishing
  });
  Tween first = tween::LocalMoveX(a.transform(), 10, 0.5f);
  first.OnComplete([&] {
    first.Kill(true);      // itself, while completing: no second completion
    tween::Kill(b, true);  // completes b at once, inside this callback
    // Has to come after the Kill of b: b's callback kills the tweens on a, and would take this one
    // too if it already existed.
    back = tween::LocalMoveX(a.transform(), 0, 0.5f).SetEase(Ease::Linear);
  });
  Frames(5);
  EXPECT_EQ(bDone, 1);
  // Only 0.5 s of b's 5 s have passed, so it got here by being completed, not by time.
  EXPECT_EQ(b.transform().localPosition().x, 10);
  EXPECT_EQ(a.transform().localPosition().x, 10);  // the new tween starts with the next frame
  EXPECT_TRUE(back.active());
  Frames(5);
  EXPECT_EQ(a.transform().localPosition().x, 0);
  EXPECT_EQ(bDone, 1);
}

TEST_F(TweenTest, TimeScaleStretchesTweens) {
  struct {
    float scale;
    // Frames are the duration divided by the scale, then by the step: 1 / 0.2 / 0.1 = 50.
    int framesToEnd;
  } cases[] = {{1, 10}, {0.5f, 20}, {0.2f, 50}};
  for (auto c : cases) {
    SCOPED_TRACE(c.scale);
    world.SetTimeScale(c.scale);
    Object& o = Make();
    Tween t = tween::LocalMoveX(o.transform(), 10, 1);
    Frames(c.framesToEnd - 1);
    EXPECT_TRUE(t.active());
    Frames(1);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(o.transform().localPosition().x, 10);
  }
  // At scale 0 the tween neither moves nor ends, though three seconds of frames go by.
  world.SetTimeScale(0);
  Object& o = Make();
  Tween frozen = tween::LocalMoveX(o.transform(), 10, 1);
  Frames(30);
  EXPECT_TRUE(frozen.active());
  EXPECT_EQ(o.transform().localPosition().x, 0);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  Object& o = Make();
  // Outlives the target, so a silent listener shows that the target's death stopped the tween, and
  // its counter can still be read afterwards.
  Object& keeper = *world.CreateObject("Keeper");
  auto* listener = keeper.AddComponent<Listener>();
  int completions = 0;
  Tween move = tween::LocalMoveX(o.transform(), 10, 1).OnComplete([&] { ++completions; });
  tween::Fade(*o.GetComponent<Image>(), 0, 1).OnComplete(*listener, &Listener::Heard);
  Frames(3);
  world.Destroy(&o);
  Frames(20);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(listener->calls, 0);
  EXPECT_FALSE(move.active());

  // A completion bound to a destroyed owner is skipped (no use after free); the tween still ends.
  Object& target = Make("Survivor");
  Object& owner = *world.CreateObject("Owner");
  tween::LocalMoveX(target.transform(), 3, 1).OnComplete(*owner.AddComponent<Listener>(), &Listener::Heard);
  world.Destroy(&owner);
  // Two frames more than the tween needs, so its end is reached with the owner already gone.
  Frames(12);
  EXPECT_EQ(target.transform().localPosition().x, 3);
}

TEST_F(TweenTest, SceneChangeEndsTheOldScenesTweens) {
  test.OpenScene(R"({"objects": [{"name": "Key"}]})", "first.json");
  int completions = 0;
  tween::Move(test.Find("Key")->transform(), {0, -389, 0}, 1).OnComplete([&] { ++completions; });
  Frames(2);
  test.OpenScene(R"({"objects": [{"name": "Key"}]})", "second.json");
  // Looked up again, since the earlier object belonged to the scene that was replaced.
  Object* fresh = test.Find("Key");
  // Longer than the 0.8 s the old tween had left, so a tween that survived the change would have
  // completed by now.
  Frames(10);
  EXPECT_EQ(completions, 0);
  ExpectVec(fresh->transform().position(), {0, 0, 0});  // same path, a different object
}

}  // namespace
}  // namespace ampere
