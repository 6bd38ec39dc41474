// The win screen's roads played headless by the ampere program, read through its report: the
// chest with extra keys, the multiplier video, and the meter filled over seven wins and claimed.
#include <fstream>
#include <map>

#include "engine/app/runner.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

struct Road {
  const char* script;
  const char* scene;
  const char* endScene;
  std::vector<std::string> videos;  // "rvClicked LOCATION" and "rvWatched LOCATION" lines, in order
  std::map<std::string, int> prefs;
  std::map<std::string, bool> objects;
  bool interstitial;
  int minCoins;  // at least: 500 a win, plus what the chest's cases showed
};

TEST_F(FlowTest, RewardRoadsShowThroughTheReport) {
  const Road roads[] = {
      {"chest.txt",
       "Level4",
       "Level4",
       {"rvClicked Get 3 ExtraKeys", "rvWatched Get 3 ExtraKeys"},
       {{"Keys", 0}},
       {{"Canvas/ChestPanel", false},
        {"Canvas/WinPanel", true},
        {"Canvas/MultiplierBar", true},
        {"Canvas/LeaderBoard/Board", false},
        {"Canvas/LeaderBoard/Filler", true}},
       true,
       500 + 6 * 50},
      // The needle stood over x5 when the video control was pressed: 500 for the win, 2500 more.
      {"multiplier.txt",
       "Level1",
       "Level2",
       {"rvClicked MultiplyCoin", "rvWatched MultiplyCoin"},
       {{"coins", 3000}},
       {},
       true,
       3000},
      {"meter.txt",
       "Level1",
       "Level8",
       {"rvClicked PhoneCase_0_Unlock", "rvWatched PhoneCase_0_Unlock"},
       {{"starphoneunlocked", 0}, {"PhoneStar0", 1}, {"PhoneStar0fill", 0}, {"isphoneselected", 0}},
       {{"Mover/Phone/Stars/Star0", true}},
       true,
       7 * 500},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.script);
    testing::TempDir dir;
    Log::SetQuiet(true);
    RunOptions o;
    o.headless = true;
    o.dataDir = dir.path() / "data";
    o.scene = road.scene;
    o.script = std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "levels/rewards" / road.script;
    o.seed = 5;
    o.report = dir.path() / "report.json";
    ASSERT_EQ(RunGame(o), 0) << "every click found its control";
    std::ifstream in(*o.report);
    Json r = Json::parse(in);
    EXPECT_EQ(r["scene"]["name"], road.endScene);
    std::vector<std::string> videos;
    for (auto& e : r["analytics"])
      if (e["event"] == "rvClicked" || e["event"] == "rvWatched")
        videos.push_back(e["event"].get<std::string>() + " " + e["params"]["location"].get<std::string>());
    EXPECT_EQ(videos, road.videos);
    for (auto& [key, value] : road.prefs) EXPECT_EQ(r["prefs"].value(key, -1), value) << key;
    std::map<std::string, bool> active;
    for (auto& ob : r["objects"]) active[ob["path"].get<std::string>()] = ob["active"].get<bool>();
    for (auto& [path, want] : road.objects) EXPECT_EQ(active.at(path), want) << path;
    bool asked = false;
    for (auto& l : r["log"]) asked |= l["text"] == "publisher SDK: interstitial at \"LevelComplete\"";
    EXPECT_EQ(asked, road.interstitial);
    EXPECT_GE(r["prefs"].value("coins", 0), road.minCoins);
  }
  platform::PublisherSdk::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ampere::game
