/*
 * Checks which hooks a world calls on its behaviours, in what order and in which frame: while a
 * scene opens, while frames step, and when objects are enabled, disabled or destroyed. Most tests
 * open a small JSON scene in a TestWorld, step it, and compare what Recorder components pushed
 * into the shared journal with an exact list. Take empties the journal as it reads it, so a
 * comparison covers the calls since the one before. The journal and Keeper::instance are static
 * and outlive each test's world, so tests that depend on them reset them first.
 */
#include <gtest/gtest.h>

#include "tests/core/recorder.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
AMPERE_COMPONENT(Recorder);
AMPERE_COMPONENT(EarlyRecorder);

namespace {

// A persistent singleton that removes later copies of itself at wake-up.
class Keeper : public Behaviour {
 public:
  static Ref<Keeper> instance;
  int value = 0;
  void Visit(Fields& f) override { f("value", value); }
  void Awake() override {
    if (instance && instance.get() != this) {
      // Destroy just marks the object, so this Awake finishes normally. Returning here leaves the
      // slot with the first Keeper and keeps the copy from becoming persistent.
      Destroy(&object());
      return;
    }
    instance = this;
    DontDestroyOnLoad(&object());
  }
};
Ref<Keeper> Keeper::instance;
AMPERE_COMPONENT(Keeper);

std::vector<std::string> Take() {
  // Plain auto copies the journal; a reference would be emptied by the clear below.
  auto j = Journal();
  Journal().clear();
  return j;
}

TEST(Lifecycle, OrderAcrossObjectsAndFrames) {
  TestWorld w;
  Journal().clear();
  // M stands last in the scene but wakes first, because EarlyRecorder has order -100.
  w.OpenScene(R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
    {"name": "B", "components": [{"type": "Recorder", "label": "b"}],
     "children": [{"name": "C", "active": false, "components": [{"type": "Recorder", "label": "c"}]}]},
    {"name": "M", "components": [{"type": "EarlyRecorder", "label": "m"}]}
  ]})");
  // Wake-up and enable in execution order, then scene order; the inactive child sleeps.
  EXPECT_EQ(Take(), (std::vector<std::string>{"m.Awake", "m.OnEnable", "a.Awake", "a.OnEnable", "b.Awake",
                                              "b.OnEnable"}));
  w->Step(0.02);  // exactly one fixed step
  // Start waits for the first step and comes before any FixedUpdate. Each phase then runs through
  // all three awake behaviours before the next phase begins.
  EXPECT_EQ(Take(), (std::vector<std::string>{"m.Start", "a.Start", "b.Start", "m.FixedUpdate",
                                              "a.FixedUpdate", "b.FixedUpdate", "m.Update", "a.Update",
                                              "b.Update", "m.LateUpdate", "a.LateUpdate", "b.LateUpdate"}));

  w.Find("B/C")->SetActive(true);
  // C wakes inside SetActive itself, while its Start waits for the next step.
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  w->Step(0.01);  // no fixed step this frame
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"c.Start", "m.Update", "a.Update", "b.Update", "c.Update",
                                      "m.LateUpdate", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));

  // Deactivating a parent disables its subtree at once; destruction waits for the frame's end,
  // and an object marked for destruction gets no more steps.
  w.Find("B")->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.OnDisable", "c.OnDisable"}));
  Destroy(w.Find("A"));
  EXPECT_NE(w.Find("A"), nullptr);
  w->Step(0.005);
  // The 0.01 and 0.005 steps together stay below the fixed 0.02, so no FixedUpdate is due. B and C
  // are inactive, and A gets its two closing calls after LateUpdate.
  EXPECT_EQ(Take(), (std::vector<std::string>{"m.Update", "m.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(w.Find("A"), nullptr);
}

// Types that override one per-frame hook each: the world stops calling the hooks they leave
// empty, and must never lose one they override, also across disabling and enabling again.
class OnlyFixed : public Behaviour {
  void FixedUpdate() override { Journal().push_back("f.FixedUpdate"); }
};
class OnlyUpdate : public Behaviour {
  void Update() override { Journal().push_back("u.Update"); }
};
class OnlyLate : public Behaviour {
  void LateUpdate() override { Journal().push_back("l.LateUpdate"); }
};
AMPERE_COMPONENT(OnlyFixed);
AMPERE_COMPONENT(OnlyUpdate);
AMPERE_COMPONENT(OnlyLate);

TEST(Lifecycle, EachOverriddenHookRunsEveryFrame) {
  TestWorld w;
  w.OpenScene(R"({"objects": [{"name": "O", "components": [{"type": "OnlyLate"}, {"type": "OnlyFixed"},
    {"type": "Recorder", "label": "r", "logUpdates": true}, {"type": "OnlyUpdate"}]}]})");
  // Within a phase the calls follow the component order on the object: OnlyLate stands before the
  // Recorder, so l precedes r, and OnlyUpdate stands after it, so u follows r.
  const std::vector<std::string> frame = {"f.FixedUpdate", "r.FixedUpdate", "r.Update",
                                          "u.Update",      "l.LateUpdate",  "r.LateUpdate"};
  w->Step(0.02);
  // Drops the wake-up and Start entries, which belong to the first frame alone.
  Journal().clear();
  for (int i = 0; i < 3; ++i) {
    w->Step(0.02);  // one fixed step each
    EXPECT_EQ(Take(), frame) << "frame " << i;
  }
  auto* late = w.Find("O")->GetComponent<OnlyLate>();
  late->SetEnabled(false);
  // A whole frame passes without the component, so enabling it again must put it back into the
  // late calls, and at its old place before r.
  w->Step(0.02);
  late->SetEnabled(true);
  Journal().clear();
  w->Step(0.02);
  EXPECT_EQ(Take(), frame);
}

TEST(Lifecycle, DisabledBehaviourWakesButDoesNotRun) {
  TestWorld w;
  Journal().clear();
  w.OpenScene(
      R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a", "enabled": false}]}]})");
  w->Step(0.005);
  w->Step(0.005);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake"}));
  w.Get<Recorder>("A")->SetEnabled(true);
  w->Step(0.005);
  // OnEnable comes from SetEnabled and the rest from the step. Three steps of 0.005 make 0.015,
  // still too short for a FixedUpdate.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ComponentsAddedAtRunTimeWakeAtOnce) {
  TestWorld w;
  Journal().clear();
  Object* o = w->CreateObject("Made");
  auto* r = o->AddComponent<Recorder>();
  r->label = "x";  // set after Awake ran with the default label
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  // A second component of the same type on one object is accepted.
  EXPECT_NE(o->AddComponent("Recorder"), nullptr);
  EXPECT_EQ(o->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(w.Logged("unknown component type \"NoSuchType\""));
}

TEST(Lifecycle, RefReadsEmptyAfterDestroyAndAfterSceneChange) {
  TestWorld w;
  w.OpenScene(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}, {"name": "B"}]})");
  Ref<Object> a = w.Find("A");
  Ref<Recorder> ra = w.Get<Recorder>("A");
  Ref<Transform> tb = &w.Find("B")->transform();
  Destroy(a.get());
  EXPECT_TRUE(a);  // still there until the frame ends
  w.StepFrames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(tb);
  // Opening another scene ends the objects of the old one, so tb must not pass over to the new B.
  w.OpenScene(R"({"objects": [{"name": "B"}]})");
  EXPECT_FALSE(tb);  // same name, different object
  EXPECT_NE(w.Find("B"), nullptr);
}

TEST(Lifecycle, PersistentObjectsSurviveAndLaterCopiesRemoveThemselves) {
  TestWorld w;
  Keeper::instance = nullptr;
  // The value is filled in as 1 and then 2, so it tells which Keeper survived.
  const char* scene = R"({"objects": [{"name": "Keeper", "components": [{"type": "Keeper", "value": %d}]},
                                      {"name": "Level"}]})";
  char buf[256];
  std::snprintf(buf, sizeof buf, scene, 1);
  w.OpenScene(buf);
  Ref<Keeper> first = Keeper::instance;
  std::snprintf(buf, sizeof buf, scene, 2);
  w.OpenScene(buf);
  // The second Keeper is marked during the open and goes at the end of this frame; without the
  // step the count below would still include it.
  w.StepFrames(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(Keeper::instance.get(), first.get());
  EXPECT_EQ(first->value, 1);
  EXPECT_EQ(w->FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_TRUE(first->object().scene()->persistent());
  EXPECT_NE(w.Find("Level"), nullptr);
}

TEST(Lifecycle, DestroyedDuringWakeUpNeverStarts) {
  TestWorld w;
  Journal().clear();
  Keeper::instance = nullptr;
  // K1 takes the slot first. K2's Keeper then marks K2 for destruction while the Recorder beside
  // it is still due to start.
  w.OpenScene(R"({"objects": [{"name": "K1", "components": [{"type": "Keeper"}]},
                              {"name": "K2", "components": [{"type": "Keeper"}, {"type": "Recorder", "label": "k2"}]}]})");
  w.StepFrames(1);
  auto j = Take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "k2.Start"), 0) << "a copy removed at wake-up must not start";
  EXPECT_EQ(w.Find("K2"), nullptr);
}

TEST(Lifecycle, RemovesComponentAtEndOfFrame) {
  TestWorld w;
  Journal().clear();
  Object* o = w->CreateObject("O");
  auto* r = o->AddComponent<Recorder>();
  // Keeps the per-frame entries out of the journal, leaving the wake-up and removal calls.
  r->logUpdates = false;
  Destroy(r);
  w.StepFrames(1);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  auto j = Take();
  EXPECT_EQ(j.back(), "r.OnDestroy");
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {
TEST(Lifecycle, WorldsMayEndInAnyOrder) {
  auto first = std::make_unique<World>();
  auto second = std::make_unique<World>();
  EXPECT_EQ(World::current(), second.get());
  // Ending a world that is not the current one must leave the current one in place.
  first.reset();  // the older one goes first
  EXPECT_EQ(World::current(), second.get());
  second.reset();
  // The older world is already gone, so there is none to fall back to.
  EXPECT_EQ(World::current(), nullptr);
}
}  // namespace
}  // namespace ampere::testing
