#pragma once
// Random but plausible input for one level: what a newcomer's finger does on a 1080 x 1920
// portrait screen, in the gestures the level's mechanic takes (and some it does not), at random
// times. The script depends only on (level, seed, fps), so any run can be replayed.
#include <filesystem>
#include <string>
#include <vector>

namespace ampere::monkey {

// The mechanic a level scene plays, told by the templates and behaviours it uses.
enum class Mechanic {
  Aim,
  Throw,
  Slide,
  Push,
  Flip,
  ZigZag,
  TimingBar,
  SplinePlug,
  Drift,
  BallMaze,
  TurnMaze,
  Pins,
  Ropes,
  Other
};

const char* MechanicName(Mechanic m);
Mechanic MechanicOf(const std::string& sceneText);

// The points a level's own scripts press (its controls: pins, the phone, the pads), as places a
// player's finger goes first.
struct Point {
  float x, y;
};
std::vector<Point> AnchorsOf(const std::string& scriptText);

// Where a push board's pieces (blocks and phone) sit on the screen at the start: a player sees
// them and puts a finger on one.
std::vector<Point> PushPiecesOf(const std::string& sceneText);

struct LevelInputs {
  Mechanic mechanic = Mechanic::Other;
  std::vector<Point> anchors;
  std::vector<Point> pieces;
};
// Reads the scene (assets/scenes/NAME.json) and the level's scripts (assets/levels/).
LevelInputs ReadLevelInputs(const std::filesystem::path& assets, const std::string& scene);

// A script of "@T command" lines in game seconds (the ampere program's script format).
std::string RandomScript(const std::string& scene, const LevelInputs& level, unsigned long long seed,
                         int fps);

}  // namespace ampere::monkey
