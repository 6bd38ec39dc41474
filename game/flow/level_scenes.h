#pragma once
// Which build indices are level scenes: the boot scene is 0 and the last scene is not a level
// (the menu sits there), so levels are 1 … sceneCount − 2.
namespace ampere::game {

int FirstLevelScene();
int LastLevelScene();  // below FirstLevelScene when the list holds no level
bool IsLevelScene(int buildIndex);
// A level scene drawn uniformly; the first level's index when there is none.
int RandomLevelScene();

}  // namespace ampere::game
