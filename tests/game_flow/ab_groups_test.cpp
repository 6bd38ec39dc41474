// The A/B groups: remote switches read at each level scene's wake-up send the player to an
// extra level after a shifting scene, give the progress strip its tenth marker, or offer the
// shield with the second set of shop icons.
#include <algorithm>
#include <fstream>
#include <map>

#include "engine/app/runner.h"
#include "game/flow/levelprogress.h"
#include "game/publisher/ab_tester.h"
#include "tests/game_flow/flow_fixture.h"
#include "tests/game_flow/scene_list.h"

namespace ampere::game {
namespace {

enum class Mechanic { Pool, Rope, Pin, Other };

Mechanic MechanicOf(const std::string& scene) {
  if (scene.starts_with("BallMaze") || scene.starts_with("BasketLevel")) return Mechanic::Pool;
  if (scene.starts_with("RopeCut")) return Mechanic::Rope;
  if (scene.starts_with("PinPull")) return Mechanic::Pin;
  return Mechanic::Other;
}

std::vector<int> ShiftingScenes() {
  std::vector<int> out;
  auto names = scene_list::Names();
  for (size_t i = 1; i + 1 < names.size(); ++i)
    if (scene_list::StepsOf(names[i]).shiftLevel) out.push_back(static_cast<int>(i));
  return out;
}

const char* const kMarker10 = "Canvas/HUD/Progress/Markers/Marker10";
const char* const kBadge = "Canvas/HUD/Progress/Markers/Marker10/Badge";
const char* const kShopA = "Canvas/HUD/ShopButtons/PhoneShopButton";
const char* const kShopA1 = "Canvas/HUD/ShopButtons/ChargerShopButton";
const char* const kShopB = "Canvas/HUD/ShieldShopButtons/PhoneShopButton";
const char* const kShopB1 = "Canvas/HUD/ShieldShopButtons/ChargerShopButton";

// Steps 1, 2 and 3 after a shifting scene open a pool, a rope and a pin level; each of them and
// the scene's own authored step (no group on) go on at the same level, so a group adds exactly
// one level and without one the extra levels are skipped.
TEST(AbGroups, AfterEveryShiftingSceneTheStepsOpenPoolRopeAndPinLevels) {
  auto names = scene_list::Names();
  const int lastLevel = static_cast<int>(names.size()) - 2;
  // Until the scene list holds a rope level, the step-2 place holds a stand-in.
  bool ropes =
      std::any_of(names.begin(), names.end(), [](auto& n) { return MechanicOf(n) == Mechanic::Rope; });
  auto shifting = ShiftingScenes();
  ASSERT_FALSE(shifting.empty());
  for (int f : shifting) {
    SCOPED_TRACE(names[f]);
    int onward = f + scene_list::StepsOf(names[f]).abAddLevel;
    EXPECT_GT(onward, f + 3) << "no group: every extra level is skipped";
    EXPECT_LE(onward, lastLevel);
    const Mechanic expected[] = {Mechanic::Pool, Mechanic::Rope, Mechanic::Pin};
    for (int step = 1; step <= 3; ++step) {
      int slot = f + step;
      ASSERT_LE(slot, lastLevel);
      if (step != 2 || ropes) {
        EXPECT_EQ(MechanicOf(names[slot]), expected[step - 1]) << names[slot];
      }
      EXPECT_FALSE(scene_list::StepsOf(names[slot]).shiftLevel) << names[slot];
      EXPECT_EQ(slot + scene_list::StepsOf(names[slot]).Step(), onward)
          << names[slot] << " goes on elsewhere";
    }
  }
}

// The groups act at wake-up; the strip decides at its start whether its tenth marker stays. Every
// wake-up of a scene comes before any start, wherever the tester sits in the scene.
TEST_F(FlowTest, SwitchesTakeEffectBeforeTheStripStartsWhereverTheTesterSits) {
  const std::string strip = R"({"name": "Strip", "components": [{"type": "levelprogress",
      "levelProgress": "Strip/Markers", "extraIcon": "Strip/Markers/M10"}], "children": [{"name": "Markers",
      "children": [{"name": "M1"}, {"name": "M2"}, {"name": "M3"}, {"name": "M4"}, {"name": "M5"},
      {"name": "M6"}, {"name": "M7"}, {"name": "M8"}, {"name": "M9"},
      {"name": "M10", "children": [{"name": "Badge", "active": false}]}]}]})";
  const std::string tester = R"({"name": "Tester", "components": [{"type": "ABTester", "lP": "Strip",
      "ExtraLevelIcon": "Strip/Markers/M10/Badge"}]})";
  struct Case {
    bool testerFirst;
    int pool;
  };
  for (const Case& c : {Case{true, 1}, Case{false, 1}, Case{false, 0}}) {
    SCOPED_TRACE(::testing::Message()
                 << (c.testerFirst ? "tester first" : "strip first") << ", pool " << c.pool);
    TearDown();
    services::OfflineSdkConfig config;
    config.readyDelaySeconds = 0;
    config.remote["pool_mechanic"] = c.pool;
    MakeSdk(config);
    sdk_->Setup();
    ASSERT_TRUE(W().OpenScene(R"({"objects": [)" +
                              (c.testerFirst ? tester + "," + strip : strip + "," + tester) + "]}"));
    W().StepFrames(2);
    bool on = c.pool == 1;
    EXPECT_EQ(W().Find("Strip/Markers/M10") != nullptr, on);
    EXPECT_EQ(Active("Strip/Markers/M10/Badge"), on);
    EXPECT_EQ(W().Get<levelprogress>("Strip")->totalLevel, on ? 10 : 9);
  }
}

// Each level scene reads the switches anew: a change shows at the next scene, a retry included.
TEST_F(FlowTest, EachLevelSceneReadsTheSwitchesAnew) {
  auto names = scene_list::Names();
  int f = ShiftingScenes().front();
  services::OfflineSdkConfig config;
  config.readyDelaySeconds = 0;
  config.remote["pool_mechanic"] = 1;
  MakeSdk(config);
  sdk_->Setup();
  ASSERT_TRUE(W().OpenSceneFile("scenes/" + names[f] + ".json"));
  W().StepFrames(1);
  EXPECT_EQ(Ui().abAddLevel, 1);
  EXPECT_EQ(ABTester::Instance.get(), W().Get<ABTester>("Canvas"));
  config.remote = {{"pull_the_pin_mechanic", 1}};
  sdk_->Configure(config);
  EXPECT_EQ(Ui().abAddLevel, 1) << "the open scene keeps what it read";
  Ui().RetryLevel();
  ASSERT_TRUE(NextLevel());
  EXPECT_EQ(Ui().abAddLevel, 3);
  EXPECT_EQ(ABTester::Instance.get(), W().Get<ABTester>("Canvas")) << "the new scene's tester took the slot";
  Ui().WinMethod();
  EXPECT_EQ(P().GetInt("level"), f + 3);
}

// The shield groups are not run by the scene; called, each does what its switch says.
TEST_F(FlowTest, GroupsOutsideTheRunningTestActOnlyWhenCalled) {
  auto names = scene_list::Names();
  int f = ShiftingScenes().front();
  const int authored = scene_list::StepsOf(names[f]).abAddLevel;
  struct Case {
    const char* name;
    void (ABTester::*op)();
    const char* key;
    int value;
    bool shield;
    int step;  // 0: the authored one
  };
  const Case cases[] = {
      {"GroupE", &ABTester::GroupE, "rv_shield", 1, true, 0},
      {"GroupF", &ABTester::GroupF, "combo_be", 1, true, 1},
      {"GroupG", &ABTester::GroupG, "combo_ce", 1, true, 2},
      {"GroupH", &ABTester::GroupH, "combo_de", 1, true, 3},
      {"GroupH off at 2", &ABTester::GroupH, "combo_de", 2, false, 0},
      {"Shield", &ABTester::Shield, "", 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    services::OfflineSdkConfig config;
    config.readyDelaySeconds = 0;
    if (*c.key) config.remote[c.key] = c.value;
    MakeSdk(config);
    sdk_->Setup();
    ASSERT_TRUE(W().OpenSceneFile("scenes/" + names[f] + ".json"));
    W().StepFrames(1);
    EXPECT_FALSE(Active("Canvas/HUD/Shield")) << "the scene's own test leaves the shield groups out";
    EXPECT_EQ(Ui().abAddLevel, authored);
    (ABTester::Instance.get()->*c.op)();
    EXPECT_EQ(Active("Canvas/HUD/Shield"), c.shield);
    EXPECT_EQ(Active(kShopA), !c.shield);
    EXPECT_EQ(Active(kShopA1), !c.shield);
    EXPECT_EQ(Active(kShopB), c.shield);
    EXPECT_EQ(Active(kShopB1), c.shield);
    EXPECT_EQ(Ui().abAddLevel, c.step ? c.step : authored);
    EXPECT_EQ(Ui().lP->totalLevel, c.step ? 10 : 9);
  }
}

// The ampere program with --sdk-config on a shifting level: S records it and opens the level
// its step leads to, whose HUD the report lists.
TEST_F(FlowTest, HeadlessRunsShowEachGroup) {
  auto names = scene_list::Names();
  int f = ShiftingScenes().front();
  const int authored = scene_list::StepsOf(names[f]).abAddLevel;
  struct Case {
    const char* name;
    const char* sdkConfig;  // nullptr: the shipped configuration only
    int step;               // 0: the authored one, nine markers
  };
  const Case cases[] = {
      {"no configuration", nullptr, 0},
      {"pool", R"({"readyDelaySeconds": 0, "remote": {"pool_mechanic": 1}})", 1},
      {"ropes", R"({"readyDelaySeconds": 0, "remote": {"cut_ropes_mechanic": 1}})", 2},
      {"pin", R"({"readyDelaySeconds": 0, "remote": {"pull_the_pin_mechanic": 1}})", 3},
      {"pool and pin: the last group run wins",
       R"({"readyDelaySeconds": 0, "remote": {"pool_mechanic": 1, "pull_the_pin_mechanic": 1}})", 3},
      {"value 2 is off",
       R"({"readyDelaySeconds": 0, "remote": {"pool_mechanic": 2, "cut_ropes_mechanic": 2}})", 0},
      {"shield alone", R"({"readyDelaySeconds": 0, "remote": {"rv_shield": 1}})", 0},
      {"combinations", R"({"readyDelaySeconds": 0, "remote": {"combo_be": 1, "combo_ce": 1, "combo_de": 1}})",
       0},
      {"configuration not ready", R"({"readyDelaySeconds": 30, "remote": {"pool_mechanic": 1}})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    Log::SetQuiet(true);
    std::ofstream(dir.path() / "script.txt") << "key S\nwait 0.5\n";
    RunOptions o;
    o.headless = true;
    o.dataDir = dir.path() / "data";
    o.scene = names[f];
    o.script = dir.path() / "script.txt";
    if (c.sdkConfig) {
      std::ofstream(dir.path() / "sdk.json") << c.sdkConfig;
      o.sdkConfig = dir.path() / "sdk.json";
    }
    o.seed = 3;
    o.report = dir.path() / "report.json";
    o.reportObjects = "Canvas/HUD";
    ASSERT_EQ(RunGame(o), 0);
    std::ifstream in(*o.report);
    Json r = Json::parse(in);
    int step = c.step ? c.step : authored;
    EXPECT_EQ(r["prefs"]["level"], f + step);
    EXPECT_EQ(r["scene"]["name"], names[f + step]);
    std::map<std::string, bool> active;
    for (auto& obj : r["objects"]) active[obj["path"].get<std::string>()] = obj["active"].get<bool>();
    bool extra = c.step != 0;
    EXPECT_EQ(active.count(kMarker10), extra ? 1u : 0u) << "ten markers only with an extra level";
    EXPECT_EQ(active[kBadge], extra);
    EXPECT_TRUE(active[kShopA] && active[kShopA1]);
    EXPECT_FALSE(active[kShopB] || active[kShopB1] || active["Canvas/HUD/Shield"]);
  }
  platform::PublisherSdk::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ampere::game
