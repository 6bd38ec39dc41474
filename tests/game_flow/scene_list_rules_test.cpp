// The rules adding a level relies on, checked on the shipped files: the scene list's shape, and
// random level lists that name listed levels (a level's scripts are checked by its own case).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/flow/random_level_generator.h"
#include "tests/game_flow/scene_list.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

TEST(SceneList, BootFirstThenTheLevelsThenTheMenu) {
  std::vector<std::string> names = scene_list::Names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "Boot");
  EXPECT_EQ(names.back(), "MainMenu");
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size()) << "a scene listed twice opens by name as its first entry";
}

// The canvas template's lists, and any list a scene's override puts in their place.
TEST(SceneList, RandomLevelListsNameListedLevels) {
  std::vector<std::string> levels = scene_list::Levels();
  std::set<std::string> known(levels.begin(), levels.end());
  auto check = [&](const Json& fields, const std::string& where) {
    int lists = 0;
    for (auto& [key, value] : fields.items()) {
      if (key.size() < 2 || key[0] != 'l' || key.find_first_not_of("0123456789", 1) != std::string::npos)
        continue;
      ++lists;
      EXPECT_FALSE(value.empty()) << where << " " << key << " is empty";
      for (auto& scene : value)
        EXPECT_TRUE(scene.is_string() && known.contains(scene.get<std::string>()))
            << where << " " << key << " names " << scene.dump() << ", which is no listed level";
    }
    return lists;
  };
  int templateLists = 0;
  Json canvas = scene_list::ReadAsset("prefabs/LevelCanvas.json");
  for (auto& c : canvas["root"]["components"])
    if (c["type"] == "randomLevelGenerator") templateLists = check(c, "prefabs/LevelCanvas.json");
  EXPECT_EQ(templateLists, 12);
  for (const std::string& scene : levels) {
    Json file = scene_list::ReadAsset("scenes/" + scene + ".json");
    for (auto& o : file["objects"])
      for (auto& over : o.value("overrides", Json::array()))
        if (over.value("component", "") == "randomLevelGenerator") check(over["fields"], scene);
  }
}

// A list names scenes, resolved against the scene list when it is drawn from.
TEST(SceneList, ARandomListDrawsItsListedScenesAndNamesAMissingOne) {
  testing::TestWorld w;
  ASSERT_TRUE(w.UseSceneList());
  ASSERT_TRUE(w.OpenScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "randomLevelGenerator",
      "l1": ["Level3", "Nowhere"], "l2": ["Nowhere"], "l12": ["PinPull1"]}]}]})"));
  auto* lists = w.Get<randomLevelGenerator>("Canvas");
  ASSERT_NE(lists, nullptr);
  w.ClearLog();
  for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(lists->RandomLevel(1), scene_list::IndexOf("Level3"));
  EXPECT_TRUE(w.Logged("l1 of Canvas names \"Nowhere\", which build.json does not list"));
  EXPECT_EQ(lists->RandomLevel(2), -1) << "nothing left to draw";
  EXPECT_TRUE(w.Logged("l2 of Canvas names no listed scene"));
  for (int outOfRange : {0, 13, -4})
    EXPECT_EQ(lists->RandomLevel(outOfRange), scene_list::IndexOf("PinPull1"));
}

}  // namespace
}  // namespace ampere::game
