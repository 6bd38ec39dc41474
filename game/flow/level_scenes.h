#pragma once
// Which build indices are level scenes. The scene list opens with the boot scene (index 0) and
// ends with the menu (kMenuScene); every scene between them is a level, in play order. The menu
// is found by its name, not by its place, so a level listed after it is still a level. A listed
// level whose file is missing or failed to open is not one: the flow steers around it.
namespace ampere::game {

inline constexpr const char* kMenuScene = "MainMenu";

int FirstLevelScene();
int LastLevelScene();  // below FirstLevelScene when the list holds no level
bool IsLevelScene(int buildIndex);
// A level scene drawn uniformly; the first level's index when there is none.
int RandomLevelScene();
// The first level scene at or after `buildIndex`, wrapping round; -1 when none can be opened.
int NextLevelScene(int buildIndex);
// A level's place in the list, as a player walking it from the first level counts: 1 for the
// first level scene; the menu, wherever it is listed, is not counted.
int LevelPlace(int buildIndex);

}  // namespace ampere::game
