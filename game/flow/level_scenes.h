#pragma once
// Which build indices are level scenes: the boot scene is 0 and the last scene is not a level
// (the menu sits there), so levels are 1 … sceneCount − 2. A listed level whose file is missing
// or failed to open is not one: the flow steers around it.
namespace ampere::game {

int FirstLevelScene();
int LastLevelScene();  // below FirstLevelScene when the list holds no level
bool IsLevelScene(int buildIndex);
// A level scene drawn uniformly; the first level's index when there is none.
int RandomLevelScene();
// The first level scene at or after `buildIndex`, wrapping round; -1 when none can be opened.
int NextLevelScene(int buildIndex);

}  // namespace ampere::game
