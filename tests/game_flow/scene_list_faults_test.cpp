// A scene list (assets/build.json) with a hole in it: no menu, or an entry whose file is missing
// or broken. Start-up says which entry and goes on to a level; it never waits on Boot or the menu.
#include <string>
#include <vector>

#include "engine/serialize/scene_loader.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

TEST_F(FlowTest, AHoleInTheSceneListIsReportedAndStartUpGoesOnToALevel) {
  const int kMenu = -2, kRemoved = -1, kEveryLevel = -3;
  struct Case {
    const char* what;
    int entry;                // a build index, or one of the above
    const char* replacement;  // the file the entry names instead
    const char* error;        // nullptr: the missing-file error naming the entry and the file
    int scene;                // the scene start-up opens; -1: the run ends
  };
  const Case cases[] = {
      {"no menu", kRemoved, "", "build.json lists no MainMenu scene", 1},
      {"missing menu file", kMenu, "scenes/gone/MainMenu.json", nullptr, 1},
      {"missing level file", 1, "scenes/gone/Level1.json", nullptr, 2},
      {"level file that is no scene", 1, "levels/Level1.win.txt", "levels/Level1.win.txt: not valid JSON", 2},
      {"no level can be opened", kEveryLevel, "", "no level scene of build.json can be opened", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    MakeSdk({});
    std::vector<std::string> list = SceneLoader::Of(*W()).sceneList();
    int menu = SceneLoader::Of(*W()).BuildIndexOf("MainMenu");
    ASSERT_GT(menu, 0);
    int entry = c.entry == kMenu ? menu : c.entry;
    if (entry == kRemoved) {
      list.erase(list.begin() + menu);
    } else if (entry == kEveryLevel) {
      for (int i = 1; i < menu; ++i)
        list[static_cast<size_t>(i)] = "scenes/gone/" + std::to_string(i) + ".json";
    } else {
      list[static_cast<size_t>(entry)] = c.replacement;
    }
    Log::ClearHistory();
    SceneLoader::Of(*W()).SetSceneList(list);
    if (c.scene < 0) {
      W().OpenSceneFile("scenes/Boot.json");
      EXPECT_TRUE(W().StepUntil([&] { return W()->quitRequested(); }, 10)) << "the run ends";
    } else {
      ASSERT_TRUE(Boot()) << "start-up reaches a level";
      EXPECT_EQ(Scene(), c.scene);
    }
    EXPECT_TRUE(W().Logged(c.error ? std::string(c.error)
                                   : "build.json: scenes[" + std::to_string(entry) + "] names \"" +
                                         c.replacement + "\", which is not a file"));
  }
}

}  // namespace
}  // namespace ampere::game
