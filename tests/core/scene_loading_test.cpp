/*
 * Tests how scenes become live objects: JSON fields and references are read into components,
 * templates and live objects are copied, and a scene that cannot be opened is refused with a
 * message while the open one stays. The tests open text through TestWorld or SceneLoader, then
 * find objects by slash-separated path and compare the fields of Pointer, a component made for
 * this. Tests that use fixture files set assetDir to Fixtures(), and name the files relative to
 * it. After asking for a load by name or index, a test steps the world before it looks for the new
 * objects.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialize/dump.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/template.h"
#include "engine/ui/text.h"
#include "tests/core/fixtures_dir.h"
#include "tests/support/test_world.h"

namespace ampere::testing {

enum class Mood { Calm, Angry };
// These names are what a scene writes for the field, and the error for an unknown value lists them
// in this order.
AMPERE_ENUM_NAMES(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})

namespace {

// A component with one field of every kind the loader reads.
class Pointer : public Behaviour {
 public:
  // A JSON number with a fraction, such as 1.5, is refused here rather than rounded.
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string word;
  Vec3 offset{0, 0, 0};
  Quat turn{1, 0, 0, 0};
  Color tint;
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  Ref<Object> target;
  // The scene gives the path of an object, and the loader takes the Text on it. An object without
  // a Text is an error, unlike for target, which accepts any object.
  Ref<Text> label;
  std::vector<Ref<Object>> many;
  void Visit(Fields& f) override {
    // The strings are the JSON keys. A key in the scene that is not visited here is refused as an
    // unknown field, so a new member needs an entry here before a scene can set it.
    f("count", count)("speed", speed)("flag", flag)("word", word)("offset", offset)("turn", turn)("tint",
                                                                                                  tint);
    f("mood", mood)("numbers", numbers)("target", target)("label", label)("many", many);
  }
  void Poke() { ++count; }
  static void Describe(TypeBuilder<Pointer>& t) { t.Op("Poke", &Pointer::Poke); }
};
AMPERE_COMPONENT(Pointer);

TEST(SceneLoading, ReadsEveryFieldKindAndResolvesReferences) {
  TestWorld w;
  w.OpenScene(R"({"name": "Fields", "objects": [
    {"name": "P", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Pointer", "count": 4, "speed": 2.5, "flag": true, "word": "hi",
                     "offset": [1, 0, 0], "turn": [0, 0, 90], "tint": "#FF000080", "mood": "Angry",
                     "numbers": [1, 2, 3], "target": "Q/Child", "label": "Q/Child", "many": ["P", "Q"]}]},
    {"name": "Q", "children": [{"name": "Child", "components": [{"type": "Text", "text": "x"}]}]}
  ]})");
  auto* p = w.Get<Pointer>("P");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w->activeScene().name(), "Fields");
  EXPECT_EQ(p->object().tag(), "Player");
  EXPECT_EQ(p->object().layer(), 3);
  EXPECT_NEAR(glm::distance(p->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);
  // Forward is +Z, so 90 degrees about Y turns it onto +X.
  EXPECT_NEAR(glm::distance(p->transform().forward(), Vec3(1, 0, 0)), 0, 1e-5);
  EXPECT_EQ(p->count, 4);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->word, "hi");
  // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  // Q stands after P in the file, so the path can be resolved only once the later objects exist
  // too.
  EXPECT_EQ(p->target.get(), w.Find("Q/Child"));
  ASSERT_TRUE(p->label);
  EXPECT_EQ(p->label->text, "x");
  ASSERT_EQ(p->many.size(), 2u);
  EXPECT_EQ(p->many[1].get(), w.Find("Q"));
  // The scene gives a rotation as three angles in degrees, not as the four parts of the
  // quaternion.
  EXPECT_NEAR(math::EulerAngles(p->turn).z, 90, 1e-3);
}

struct BadScene {
  const char* name;
  // A std::string rather than a literal pointer, because the nesting cases build their text at run
  // time.
  std::string json;
  const char* message;  // a fragment the one error line must hold
};

// A scene of `levels` objects, each the only child of the one before, around `leaf`.
std::string Nested(int levels, const std::string& leaf) {
  // Nested(1, leaf) gives one object N whose children list holds the leaf. The levels are opened
  // first and closed after the leaf, and the last line closes the object list and the scene. The
  // leaf itself sits one level deeper than `levels`.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  text += leaf;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

TEST(SceneLoading, BrokenScenesFailWithOneClearErrorAndLeaveTheOpenScene) {
  // The two cases of 5000 levels share one scene and check two parts of its message: the object
  // path and the limit. In the last case 255 objects and the template instance fill the 256
  // levels, so the template's own child Inner is one too many, and the message must name the
  // template's file.
  const BadScene cases[] = {
      {"bad json", R"({"objects": [)", "bad.json: not valid JSON"},
      {"no objects", R"({"name": "x"})", "field \"objects\""},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "object \"A\": field \"components[0]\": unknown component type \"Nope\""},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "cuont": 1}]}]})",
       "object \"A\": Pointer: field \"cuont\": unknown field"},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "count": "many"}]}]})",
       "object \"A\": Pointer: field \"count\": expected a number"},
      {"fraction for int",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "count": 1.5}]}]})",
       "field \"count\": expected a whole number"},
      {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "mood": "Sad"}]}]})",
       "unknown value \"Sad\" (expected one of Calm, Angry)"},
      {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       "field \"position\": expected a list of 3"},
      {"bad colour", R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "tint": "#12"}]}]})",
       "field \"tint\": expected a colour"},
      {"dangling ref",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "target": "B/C"}]}]})",
       "object \"A\": field \"target\": no object at \"B/C\""},
      {"ref lacks component",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "label": "A"}]}]})",
       "field \"label\": \"A\" has no Text"},
      {"list element",
       R"({"objects": [{"name": "A", "components": [{"type": "Pointer", "numbers": [1, "x"]}]}]})",
       "field \"numbers[1]\""},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
       "field \"colour\": unknown field"},
      // Each kind of node names the first key it does not take, in the file's order.
      {"instance key on an object", R"({"objects": [{"name": "A", "overrides": [], "colour": 1}]})",
       "field \"overrides\": unknown field"},
      {"object key on an instance",
       R"({"objects": [{"components": [], "template": "prefabs/label.json", "colour": 1}]})",
       "field \"components\": unknown field of a template instance"},
      {"nested child",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": 3}]}]}]})",
       "object \"A/B\""},
      {"missing template", R"({"objects": [{"template": "prefabs/none.json"}]})", "prefabs/none.json"},
      {"template cycle", R"({"objects": [{"template": "prefabs/loop.json"}]})", "nested too deeply"},
      // Hostile nesting is refused before it can exhaust the stack, naming the file.
      {"nested too deep", Nested(5000, R"({"name": "Leaf"})"), "bad.json: object \"N/N/N"},
      {"nested too deep", Nested(5000, R"({"name": "Leaf"})"), "objects nested more than 256 deep"},
      {"nested too deep in a template", Nested(255, R"({"template": "prefabs/label.json"})"),
       "prefabs/label.json: object \"N/N"},
  };
  for (const auto& c : cases) {
    // A new world for each case, so that nothing left by one refused scene can affect the next.
    TestWorld w({.assetDir = Fixtures()});
    w.OpenScene(R"({"name": "Good", "objects": [{"name": "Keep"}]})");
    // Empties the log so that the count below covers the broken scene alone.
    w.ClearLog();
    std::string error;
    // The text is passed in directly; "bad.json" serves as the name that messages give to it.
    EXPECT_FALSE(SceneLoader::Of(*w).OpenSceneFromString(c.json, "bad.json", &error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    // One mistake must give one logged error, with no follow-up errors from the abandoned load.
    EXPECT_EQ(w.Errors().size(), 1u) << c.name;
    EXPECT_EQ(w->activeScene().name(), "Good") << c.name;
    EXPECT_NE(w.Find("Keep"), nullptr) << c.name;
  }
}

// Deep but within the limit: every level loads, and references reach the deepest object.
TEST(SceneLoading, NestingUpToTheLimitLoads) {
  TestWorld w;
  std::string error;
  // 255 levels and the leaf make 256, the deepest nesting accepted.
  ASSERT_TRUE(
      SceneLoader::Of(*w).OpenSceneFromString(Nested(255, R"({"name": "Leaf"})"), "deep.json", &error))
      << error;
  std::string path = "N";
  // The path starts with one N and the loop adds 254, which makes the 255 parents of the leaf.
  for (int i = 1; i < 255; ++i) path += "/N";
  EXPECT_NE(w.Find(path + "/Leaf"), nullptr);
}

TEST(SceneLoading, TemplatesWithOverridesAndRunTimeInstances) {
  TestWorld w({.assetDir = Fixtures()});
  // The override's path starts at the instance's root, so it is "Inner" there, while Other,
  // outside the instance, has to write "Hud/Inner". The name given here replaces the one of the
  // template's root.
  w.OpenScene(R"({"objects": [
    {"template": "prefabs/label.json", "name": "Hud", "position": [0, 5, 0],
     "overrides": [{"path": "Inner", "component": "Text", "fields": {"text": "LEVEL 3"}}]},
    {"name": "Other", "components": [{"type": "Pointer", "label": "Hud/Inner"}]}
  ]})");
  EXPECT_EQ(w.Get<Text>("Hud/Inner")->text, "LEVEL 3");
  // The template's own reference resolved inside the instance.
  EXPECT_EQ(w.Get<Pointer>("Hud")->target.get(), w.Find("Hud/Inner"));
  EXPECT_EQ(w.Get<Pointer>("Other")->label.get(), w.Get<Text>("Hud/Inner"));

  std::string error;
  auto tmpl = Assets::Load<Template>("prefabs/label.json", &error);
  ASSERT_TRUE(tmpl) << error;
  Object* parent = w->CreateObject("Parent");
  Object* a = SceneLoader::Of(*w).Instantiate(*tmpl, &parent->transform());
  Object* b = SceneLoader::Of(*w).Instantiate(*tmpl, &parent->transform());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(parent->transform().childCount(), 2);
  // Find gives null when there is no such child, so the result is tested before object() is called
  // on it.
  EXPECT_EQ(a->GetComponent<Pointer>()->target.get(),
            a->transform().Find("Inner") ? &a->transform().Find("Inner")->object() : nullptr);
  // Each instance must point to its own Inner; a reference resolved once for the template would
  // give both the same object.
  EXPECT_NE(a->GetComponent<Pointer>()->target.get(), b->GetComponent<Pointer>()->target.get());
}

TEST(SceneLoading, CopiesOfLiveObjectsPointIntoTheCopy) {
  TestWorld w;
  // Orig holds one reference into its own subtree and one to an object outside it, because a copy
  // must treat the two differently.
  w.OpenScene(R"({"objects": [
    {"name": "Orig", "position": [2, 0, 0], "components": [{"type": "Pointer", "count": 7, "target": "Orig/Kid", "many": ["Ext"]}],
     "children": [{"name": "Kid"}]},
    {"name": "Ext"}
  ]})");
  Object* copy = SceneLoader::Of(*w).Instantiate(*w.Find("Orig"));
  ASSERT_NE(copy, nullptr);
  auto* p = copy->GetComponent<Pointer>();
  EXPECT_EQ(p->count, 7);
  // The reference to Kid moves to the copy's own Kid, while the one to Ext below still names the
  // same outside object.
  EXPECT_EQ(p->target.get(), &copy->transform().Find("Kid")->object());
  EXPECT_EQ(p->many[0].get(), w.Find("Ext"));
  EXPECT_NEAR(copy->transform().position().x, 2, 1e-5);

  Json dump = DumpObject(*w.Find("Orig"));
  // The dump writes a reference as a path from the scene root with a leading slash.
  EXPECT_EQ(dump["components"][0]["target"], "/Orig/Kid");
  EXPECT_EQ(dump["children"][0]["name"], "Kid");
}

TEST(SceneLoading, SceneListByNameIndexAndAsync) {
  TestWorld w({.assetDir = Fixtures()});
  SceneLoader::Of(*w).SetSceneList({"scenes/one.json", "scenes/two.json"});
  EXPECT_EQ(SceneLoader::Of(*w).sceneCount(), 2);
  // A scene's name is its file name without folder and extension, and its index is its place in
  // the list, counted from 0.
  EXPECT_EQ(SceneLoader::Of(*w).BuildIndexOf("two"), 1);
  EXPECT_FALSE(SceneLoader::Of(*w).LoadScene("three"));
  EXPECT_TRUE(w.Logged("no scene named \"three\""));
  ASSERT_TRUE(SceneLoader::Of(*w).LoadScene(1));
  w.StepFrames(1);
  EXPECT_EQ(w->activeScene().buildIndex(), 1);
  EXPECT_NE(w.Find("Two"), nullptr);
  // The load is not done after the first step and is done after the second, so a caller has to
  // poll isDone over several frames.
  auto op = SceneLoader::Of(*w).LoadSceneAsync("one");
  w.StepFrames(1);
  EXPECT_FALSE(op->isDone());  // completes on a later frame
  w.StepFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "one");
  EXPECT_EQ(w.Find("Two"), nullptr);
}

// Opens fixture scene "two" now from the hook `from` names, and keeps what the call returned.
class OpensNow : public Behaviour {
 public:
  // Static, because the loader creates the component itself: the test sets the hook before opening
  // the scene and reads the result afterwards.
  static inline std::string from;
  // Empty means that the chosen hook has not run, which the test must tell apart from a refusal,
  // stored as false.
  static inline std::optional<bool> opened;
  void Awake() override { Try("Awake"); }
  void Update() override { Try("Update"); }
  void OnTriggerEnter(Collider&) override { Try("OnTriggerEnter"); }
  void OnApplicationPause(bool) override { Try("OnApplicationPause"); }
  void Try(const std::string& hook) {
    // Keeps the result of the first call; Update, for one, runs again in each following frame.
    if (hook != from || opened) return;
    World& w = *World::current();
    // 1 is the place of two.json in the scene list that the test sets.
    opened = SceneLoader::Of(w).OpenSceneNow(w.assetDir() / "scenes/two.json", 1);
  }
};
AMPERE_COMPONENT(OpensNow);

// Swapping the scene under running game code would free the behaviour that asked, mid-call: the
// loader refuses, says what ran, and the scene it was asked for still opens the usual way.
TEST(SceneLoading, OpeningASceneNowFromGameCodeIsRefused) {
  struct Case {
    const char* hook;
    // The words the logged refusal must use for what was running.
    const char* during;
  };
  const Case cases[] = {
      {"Awake", "a behaviour's Awake or OnEnable"},
      {"Update", "a behaviour's step"},
      {"OnTriggerEnter", "a contact hook"},
      {"OnApplicationPause", "an application notice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hook);
    TestWorld w({.assetDir = Fixtures()});
    SceneLoader::Of(*w).SetSceneList({"scenes/one.json", "scenes/two.json"});
    // Set before the scene opens, because Awake already runs inside OpenScene.
    OpensNow::from = c.hook;
    OpensNow::opened.reset();
    // Neither object has a position, so the ball starts inside the trigger box, and without
    // gravity it stays there. That gives the contact which OnTriggerEnter needs.
    ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "Zone", "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "OpensNow"}]},
      {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.5},
        {"type": "Rigidbody", "useGravity": false}]}]})"));
    w.StepFrames(3);
    // Sent in each case, but Try ignores it unless the case names OnApplicationPause.
    w->NotifyPause(true);
    ASSERT_TRUE(OpensNow::opened.has_value()) << "the hook ran";
    EXPECT_FALSE(*OpensNow::opened);
    EXPECT_TRUE(w.Logged(std::string("OpenSceneNow(scenes/two.json): refused during ") + c.during));
    EXPECT_NE(w.Find("Zone"), nullptr) << "the open scene stays";
    EXPECT_EQ(w.Find("Two"), nullptr);
    // Asks for the same scene through the list, from outside any hook, where the load must
    // succeed.
    ASSERT_TRUE(SceneLoader::Of(*w).LoadScene(1));
    w.StepFrames(1);
    EXPECT_NE(w.Find("Two"), nullptr) << "the refused scene is not marked as broken";
  }
  // The name is static and would otherwise stay set after this test.
  OpensNow::from.clear();
}

}  // namespace
}  // namespace ampere::testing
