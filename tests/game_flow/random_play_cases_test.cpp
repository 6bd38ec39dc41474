// Runs the random player found ending wrongly (a hang, a contradiction, input that went astray),
// each replayed on the shipped level as the ampere program plays it. The random player itself
// (ampere-monkey, CTest's monkey.* cases) keeps looking for new ones.
#include <fstream>
#include <optional>

#include "tests/game_flow/flow_fixture.h"
#include "tests/game_flow/headless_play.h"

namespace ampere::game {
namespace {

struct Case {
  const char* name;
  const char* scene;
  unsigned long long seed;
  const char* script;
  const char* ending;            // the one mission end event, or "" for none (still waiting)
  const char* object = nullptr;  // and where that object ends along z, at least `zMin`
  float zMin = 0, zMax = 0;
  const char* text = nullptr;  // a text that must be on screen at the end
};

const Case kCases[] = {
    // The aim's line stopped on a shelf's or block's edge while a cast past its last point found
    // the charger: the phone rested there with neither outcome. Each shot here would win with one
    // more point on its line.
    {"aim ends on the shelf's edge", "Level2", 11, "drag 540 1500 944 1500 0.5\nwait 12\n", "missionFailed"},
    {"aim ends on a block's edge", "Level4", 11, "drag 540 1500 375 1500 0.5\nwait 12\n", "missionFailed"},
    {"aim ends on the wall's edge", "Level8", 11, "drag 540 1500 906 1500 0.6\nwait 12\n", "missionFailed"},
    // A one-frame tap on the pad threw the phone to the pad itself and took every later drag.
    {"tap on the throw pad", "Level20", 11,
     "drag 540 1500 740 1500 0.5\nwait 3\ntap 540 1500\nwait 1\ndrag 540 1500 760 1500 0.5\nwait 8\n",
     "missionCompleted"},
    // The hop tutorial took only 90 +- 0.6 degrees (4 px of drag); this turn is 37 degrees short.
    {"hop tutorial, a turn nearly right", "Level21", 11,
     "tap 540 1500\nwait 1.5\ndrag 540 1500 723 1500 3\nwait 1.6\ntap 540 1500\nwait 5\n",
     "missionCompleted"},
    {"hop tutorial, its hint stays while the phone waits", "Level21", 11,
     "tap 540 1500\nwait 1.5\ndrag 540 1500 600 1500 1\nwait 3\n", "", nullptr, 0, 0,
     "swipe to turn the track"},
    // A sideways swipe on the phone left it selected: a vertical drag below the board moved it.
    {"push: a refused swipe does not select", "Level24", 11,
     "tap 540 300\nwait 0.3\ndrag 376 1441 540 1441 0.3\nwait 1.2\ndrag 540 1551 704 1551 0.3\nwait 1\n"
     "drag 540 1800 540 1650 0.3\nwait 3\n",
     "", "Phone", -4.01f, -3.99f, "3 MOVES LEFT"},
    // The press that started the level was lost to its piece: the first swipe did nothing.
    {"push: the first swipe already pushes", "Level24", 11,
     "drag 540 1551 540 1387 0.3\nwait 4\n", "missionCompleted"},
    // The caught phone slid out of its nook after the win (z -1.82 at 20 s).
    {"push: the caught phone stays", "Level24", 11,
     "tap 540 300\nwait 0.3\ndrag 376 1441 540 1441 0.3\nwait 1.2\ndrag 540 1551 540 1387 0.3\nwait 20\n",
     "missionCompleted", "Phone", 4.5f, 5.5f},
    // Grey balls piled in the basket jittered above the stillness threshold for ever.
    {"grey pile in the basket", "PinPull3", 29,
     "@1.905 tap 742 786\n@1.938 tap 742 786\n@4.128 tap 302 996\n@4.500 tap 713 759\n@6.526 tap 352 999\n"
     "@8.618 tap 336 720\n@11.216 tap 333 710\n@11.434 tap 78 1829\nwait 25\n",
     "missionFailed"},
};

class RandomPlayCase : public FlowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RandomPlayCase, EndsAsItShould) {
  const Case& c = GetParam();
  testing::TempDir dir;
  std::ofstream(dir.path() / "script.txt") << c.script;
  HeadlessPlay run = PlayHeadless(dir, c.scene, dir.path() / "script.txt", c.seed);
  ASSERT_EQ(run.exitCode, 0);
  const Json& r = run.report;
  EXPECT_EQ(MissionEnds(r), c.ending);
  if (c.object) {
    std::optional<float> z;
    for (auto& obj : r["objects"])
      if (obj["path"] == c.object) z = obj["position"][2].get<float>();
    ASSERT_TRUE(z) << c.object;
    EXPECT_GE(*z, c.zMin);
    EXPECT_LE(*z, c.zMax);
  }
  if (c.text) {
    bool shown = false;
    for (auto& t : r["texts"])
      shown = shown || t["text"].get<std::string>().find(c.text) != std::string::npos;
    EXPECT_TRUE(shown) << c.text;
  }
  platform::PublisherSdk::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Found, RandomPlayCase, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (char ch : std::string(info.param.name))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

}  // namespace
}  // namespace ampere::game
