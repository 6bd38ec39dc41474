#pragma once
// Input scripts for headless runs and tests: one command per line, run in order in game time.
//   tap X Y | down X Y | move X Y | up | drag X1 Y1 X2 Y2 SECONDS | swipe left|right|up|down
//   key NAME | click OBJECT/PATH | wait SECONDS
// A line may start with "@T" to wait until game time T first. '#' starts a comment.
// Coordinates are in the reference resolution (1080 x 1920, portrait), origin top left; key
// names are the window's, in any case ("s", "S", "space", "left_shift").
// A line that cannot act is a failure with its line number: a bad line when the script is
// parsed, a click on no live control when it is played.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ampere {

class World;

struct ScriptCommand {
  enum class Kind { Tap, Down, Move, Up, Drag, Swipe, Key, Click, Wait };
  Kind kind;
  std::vector<float> numbers;
  std::string text;  // swipe direction, key name (normalised), click path
  std::optional<double> at;
  int line = 0;
};

struct ScriptFailure {
  int line = 0;
  std::string command;  // the line as written, without its comment
  std::string error;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;  // the lines that can act
  std::vector<ScriptFailure> failures;  // one per line that cannot
};

// The longest timeline a script may ask for, in game seconds: waits, drags and "@T" past it
// are refused, so no script keeps a run going for hours.
constexpr double kMaxScriptSeconds = 3600;

// Pure: text in, commands and failures out; never throws, whatever the text.
ParsedScript ParseScript(const std::string& text);

// The first failure as "label:line: error", and nullopt, when any line is bad.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, const std::string& label,
                                                      std::string& error);

// Feeds a parsed script into a world's input, frame by frame. Call Update() before each
// World::Step(); it queues the input events of that frame.
class ScriptPlayer {
 public:
  ScriptPlayer(World& world, std::vector<ScriptCommand> commands);
  void Update();
  bool finished() const {
    return next_ >= commands_.size() && !gesture_ && !releaseNextFrame_ && keyUpNextFrame_.empty() &&
           waitUntil_ < 0;
  }
  int failures() const { return static_cast<int>(failures_.size()); }
  const std::vector<ScriptFailure>& failureList() const { return failures_; }

  // `click PATH` presses a UI control; the UI module installs the handler. It returns why the
  // press cannot happen (no control there, inactive, covered), or "" when it was queued.
  using ClickHandler = std::function<std::string(World&, const std::string& path)>;
  static void SetClickHandler(ClickHandler handler);

  // Script coordinates (top-left origin, reference resolution) to screen pixels (bottom-left).
  static Vec2 ToScreen(World& world, Vec2 scriptPoint);

 private:
  struct Gesture {
    Vec2 from, to;
    double start, duration;
  };
  void Begin(const ScriptCommand& c);
  World& world_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  double waitUntil_ = -1;
  bool releaseNextFrame_ = false;
  std::string keyUpNextFrame_;
  std::optional<Gesture> gesture_;
  std::vector<ScriptFailure> failures_;
};

}  // namespace ampere
