/*
 * Turns a level's scene and its own scripts into a timed script of random touches. ReadLevelInputs
 * finds the mechanic by searching the scene text and collects points worth touching; RandomScript
 * then seeds a Writer and lets Gesture pick touches suited to that mechanic, with pauses in
 * between. Writer holds the state they share: one random generator, the script's clock and the
 * text so far. Nothing here looks at the running game, so the script is written blind, and each
 * command's time comes from adding up the lengths of those before it.
 */
#include "apps/ampere-monkey/random_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "engine/serialize/json.h"

namespace ampere::monkey {
namespace {

// Markers in a scene file, first match wins: a template name or a behaviour type.
struct Marker {
  const char* text;
  Mechanic mechanic;
};
constexpr Marker kMarkers[] = {
    {"prefabs/MazeBall.json", Mechanic::BallMaze},
    {"prefabs/Pin.json", Mechanic::Pins},
    {"prefabs/Rope.json", Mechanic::Ropes},
    {"prefabs/Maze.json", Mechanic::TurnMaze},
    {"prefabs/Thrower.json", Mechanic::Throw},
    {"prefabs/Mover.json", Mechanic::Aim},
    {"prefabs/SlidePhone.json", Mechanic::Slide},
    {"prefabs/PushBoard.json", Mechanic::Push},
    {"prefabs/FlipPhone.json", Mechanic::Flip},
    {"prefabs/ZigZagPlug.json", Mechanic::ZigZag},
    {"\"barmeter\"", Mechanic::TimingBar},
    {"prefabs/SplinePlug.json", Mechanic::SplinePlug},
    {"\"Drift\"", Mechanic::Drift},
};

// A file that cannot be opened reads as an empty string, which callers treat as a scene without
// markers or a script without presses.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// FNV-1a: the same script on every machine and standard library.
std::uint64_t Hash(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  // The loop variable is unsigned so that bytes above 127 enter the hash as 128 to 255 whether or
  // not char is signed on the platform.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Builds the script line by line. Each command is stamped with t_, which then moves on by the
// command's length, so times never run backwards. All choices draw from the one rng_, so adding,
// removing or moving a draw changes the rest of the script for the same seed.
class Writer {
 public:
  Writer(std::uint64_t seed, const LevelInputs& level, int fps)
      : rng_(seed), level_(level), frame_(1.0 / fps) {}

  // Uses the top 53 bits, as many as a double holds exactly, scaled to [0, 1). The standard fixes
  // the output of mt19937_64 but not that of its distributions, so the scaling is done by hand.
  double U(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
  // Both ends are included: I(1, 8) takes the remainder by 8 and adds 1. hi must not be below lo.
  int I(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool Chance(double p) { return U(0, 1) < p; }

  Point Anywhere() { return {static_cast<float>(U(20, 1060)), static_cast<float>(U(20, 1900))}; }
  Point Around(Point p, double spread) {
    return {static_cast<float>(p.x + U(-spread, spread)), static_cast<float>(p.y + U(-spread, spread))};
  }
  // Mostly where the level's controls are, sometimes anywhere on the screen.
  Point Target(double spread = 60) {
    // With no anchors the test stops before Chance, so no draw is spent on it.
    if (level_.anchors.empty() || Chance(0.2)) return Anywhere();
    return Around(level_.anchors[rng_() % level_.anchors.size()], spread);
  }
  // On one of the pieces where they started, or where the level's scripts press.
  Point Piece(double spread) {
    // The fallback goes through Target, which has its own 0.2 chance of a stray point. With pieces
    // and anchors both present that gives 80% pieces, 16% anchors and 4% anywhere.
    if (level_.pieces.empty() || Chance(0.2)) return Target(spread);
    return Around(level_.pieces[rng_() % level_.pieces.size()], spread);
  }

  void Tap(Point p) {
    Line("tap " + Xy(p));
    t_ += 2 * frame_;
  }
  void Hold(Point p, double seconds) {
    Line("down " + Xy(p));
    // At least one frame passes between down and up, however short the hold asked for, so the two
    // do not share a time.
    t_ += std::max(seconds, frame_);
    Line("up");
    t_ += frame_;
  }
  void Drag(Point from, Point to, double seconds) {
    std::ostringstream s;
    s << "drag " << Xy(from) << ' ' << Xy(to) << ' ' << Fixed(seconds);
    Line(s.str());
    // The clock waits out the whole drag and two frames more, so the next command does not begin
    // while this finger is still down.
    t_ += seconds + 2 * frame_;
  }
  // A drag by (dx, dy) from `from`, kept on the screen.
  void DragBy(Point from, double dx, double dy, double seconds) {
    Drag(from, {static_cast<float>(from.x + dx), static_cast<float>(from.y + dy)}, seconds);
  }
  void Swipe() {
    static const char* kDirs[] = {"left", "right", "up", "down"};
    Line(std::string("swipe ") + kDirs[rng_() % 4]);
    t_ += 0.12 + 2 * frame_;
  }
  // Writes no line; it just moves the clock, so the gap shows up in the time of the next command.
  void Pause(double lo, double hi) { t_ += U(lo, hi); }
  double time() const { return t_; }
  std::string text() const { return out_.str(); }

 private:
  // Rounds to whole pixels first, then limits to 1..hi. A drag from x = 540 by 540 would end at
  // 1080 and is written as 1079. Points may therefore lie off the screen until they are written.
  static float Clamp(float v, float hi) { return std::clamp(std::round(v), 1.0f, hi); }
  static std::string Xy(Point p) {
    std::ostringstream s;
    s << Clamp(p.x, 1079) << ' ' << Clamp(p.y, 1919);
    return s.str();
  }
  static std::string Fixed(double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(3);
    s << v;
    return s.str();
  }
  void Line(const std::string& command) { out_ << '@' << Fixed(t_) << ' ' << command << '\n'; }

  std::mt19937_64 rng_;
  // A reference, so the LevelInputs must outlive the Writer.
  const LevelInputs& level_;
  double frame_;
  double t_ = 0;
  std::ostringstream out_;
};

// One gesture of the mechanic's own kind, or now and then another kind a confused player tries.
void Gesture(Writer& w, Mechanic m) {
  const Point phone{540, 1500};
  // One draw picks the kind of gesture, and the thresholds below are cumulative: for Aim, under
  // 0.7 is a drag (70%), under 0.85 a tap (15%), and the rest a stray touch (15%).
  double pick = w.U(0, 1);
  auto tapOrHold = [&](Point p) {
    if (w.Chance(0.7))
      w.Tap(p);
    else
      w.Hold(p, w.U(0.1, 2.5));
  };
  switch (m) {
    case Mechanic::Aim:
    case Mechanic::Throw:
      if (pick < 0.7)  // the aim: sideways from the phone, a little up or down on the way
        w.DragBy(w.Around(phone, 60), w.U(-540, 540), w.U(-80, 80), w.U(0.15, 1.2));
      else if (pick < 0.85)
        w.Tap(w.Around(phone, 80));
      else
        tapOrHold(w.Anywhere());
      break;
    case Mechanic::Slide:
      if (pick < 0.35)
        w.Tap(w.Around(phone, 100));
      else if (pick < 0.8)
        w.DragBy({static_cast<float>(w.U(80, 1000)), static_cast<float>(w.U(1100, 1700))}, w.U(-500, 500),
                 w.U(-60, 60), w.Chance(0.5) ? w.U(0.1, 0.5) : w.U(0.5, 3));
      else
        tapOrHold(w.Anywhere());
      break;
    case Mechanic::Push: {
      Point from = w.Chance(0.75) ? w.Piece(45) : Point{float(w.U(150, 930)), float(w.U(800, 1700))};
      // PushPiecesOf puts a cell at 109.4 px, so these lengths run from about half a cell to
      // nearly three. The first two branches give them to one axis and at most 25 px of drift to
      // the other.
      double len = w.U(60, 300), dur = w.U(0.08, 0.6);
      if (pick < 0.4)
        w.DragBy(from, w.Chance(0.5) ? len : -len, w.U(-25, 25), dur);
      else if (pick < 0.8)
        w.DragBy(from, w.U(-25, 25), w.Chance(0.5) ? len : -len, dur);
      else if (pick < 0.9)
        w.Tap(from);
      else
        w.DragBy(from, w.U(-300, 300), w.U(-300, 300), dur);
      break;
    }
    case Mechanic::Flip:
    case Mechanic::ZigZag:
    case Mechanic::TimingBar:
    case Mechanic::Drift:
    case Mechanic::SplinePlug:
      if (pick < 0.6)
        w.Tap(w.Chance(0.7) ? w.Target(150) : w.Anywhere());
      else if (pick < 0.9)
        w.Hold(w.Target(150), w.U(0.1, 3));
      else
        w.DragBy(w.Target(150), w.U(-300, 300), w.U(-300, 300), w.U(0.1, 0.8));
      break;
    case Mechanic::BallMaze:
      // In the drag branch each axis chooses on its own between a long range and a nearly still
      // one, which yields straight, diagonal and tiny drags.
      if (pick < 0.5)
        w.Swipe();
      else if (pick < 0.85)
        w.DragBy(w.Anywhere(), w.Chance(0.5) ? w.U(-500, 500) : w.U(-40, 40),
                 w.Chance(0.5) ? w.U(-500, 500) : w.U(-40, 40), w.U(0.06, 0.4));
      else
        w.Tap(w.Anywhere());
      break;
    case Mechanic::TurnMaze:
      // Holds fall on the left or the right half with equal chance, leaving a gap of 80 px around
      // the middle.
      if (pick < 0.6)
        w.Hold({static_cast<float>(w.Chance(0.5) ? w.U(60, 500) : w.U(580, 1020)),
                static_cast<float>(w.U(600, 1700))},
               w.U(0.1, 5));
      else if (pick < 0.85)
        w.DragBy(w.Anywhere(), w.U(-500, 500), w.U(-300, 300), w.U(0.1, 1.5));
      else
        w.Tap(w.Anywhere());
      break;
    case Mechanic::Pins:
      if (pick < 0.6)
        w.Tap(w.Target(45));
      else if (pick < 0.75) {  // a double tap
        // The point is drawn once and used twice, so both taps hit the same pixel, two frames
        // apart: about 0.033 s at 60 fps.
        Point p = w.Target(45);
        w.Tap(p);
        w.Tap(p);
      } else if (pick < 0.9)
        w.DragBy(w.Target(45), w.U(-300, 300), w.U(-100, 100), w.U(0.1, 0.6));
      else
        tapOrHold(w.Anywhere());
      break;
    case Mechanic::Ropes:
      if (pick < 0.7) {  // a cut: quick, across
        // Cuts run from left to right. One that starts at 700 and goes 1000 further is cut off at
        // 1079 when written.
        Point from{static_cast<float>(w.U(20, 700)), static_cast<float>(w.U(250, 1300))};
        w.DragBy(from, w.U(100, 1000), w.U(-150, 150), w.U(0.05, 0.25));
      } else if (pick < 0.85)
        w.DragBy(w.Anywhere(), w.U(-600, 600), w.U(-600, 600), w.U(0.3, 1.5));
      else
        w.Tap(w.Anywhere());
      break;
    case Mechanic::Other:
      if (pick < 0.4)
        w.Tap(w.Target());
      else if (pick < 0.6)
        w.Hold(w.Target(), w.U(0.1, 3));
      else if (pick < 0.9)
        w.DragBy(w.Target(), w.U(-500, 500), w.U(-500, 500), w.U(0.08, 1.2));
      else
        w.Swipe();
      break;
  }
}

}  // namespace

const char* MechanicName(Mechanic m) {
  switch (m) {
    case Mechanic::Aim: return "aim";
    case Mechanic::Throw: return "throw";
    case Mechanic::Slide: return "slide";
    case Mechanic::Push: return "push";
    case Mechanic::Flip: return "flip";
    case Mechanic::ZigZag: return "zigzag";
    case Mechanic::TimingBar: return "timing-bar";
    case Mechanic::SplinePlug: return "spline-plug";
    case Mechanic::Drift: return "drift";
    case Mechanic::BallMaze: return "ball-maze";
    case Mechanic::TurnMaze: return "turn-maze";
    case Mechanic::Pins: return "pins";
    case Mechanic::Ropes: return "ropes";
    case Mechanic::Other: return "other";
  }
  return "other";
}

Mechanic MechanicOf(const std::string& sceneText) {
  for (const Marker& m : kMarkers)
    if (sceneText.find(m.text) != std::string::npos) return m.mechanic;
  return Mechanic::Other;
}

// Reads "@1.5 tap 540 1200" by skipping the time word and keeping (540, 1200). A drag gives its
// start point only; other commands, and lines whose numbers do not parse, give nothing.
std::vector<Point> AnchorsOf(const std::string& scriptText) {
  std::vector<Point> out;
  std::istringstream lines(scriptText);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (!word.empty() && word[0] == '@') words >> word;
    Point p;
    if ((word == "tap" || word == "down" || word == "drag") && (words >> p.x >> p.y)) out.push_back(p);
  }
  return out;
}

std::vector<Point> PushPiecesOf(const std::string& sceneText) {
  std::vector<Point> out;
  JsonRead read = ParseJson(sceneText);
  if (!read.value.is_object() || !read.value.contains("objects") || !read.value["objects"].is_array())
    return out;
  for (const Json& o : read.value["objects"]) {
    if (!o.is_object() || !o.contains("template") || !o["template"].is_string()) continue;
    const std::string kind = o["template"].get<std::string>();
    // rfind with position 0 tests for a prefix, so each template whose path begins with PushBlock
    // counts, while the phone must match exactly.
    if (kind.rfind("prefabs/PushBlock", 0) != 0 && kind != "prefabs/PushPhone.json") continue;
    // The contains check must come first, because operator[] on a const object requires the key to
    // exist. The conditional yields a temporary, which the reference keeps alive for the rest of
    // the loop body.
    const Json& p = o.contains("position") ? o["position"] : Json();
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[2].is_number()) continue;
    // The board's camera looks straight down: 109.4 px a cell, cell z 1.4 at the screen's middle.
    float x = p[0].get<float>(), z = p[2].get<float>();
    // A piece at x = 1, z = 0.4 lands at (649.4, 1069.4): one cell right of the middle and one
    // below it, since screen y grows as z falls.
    out.push_back({540 + 109.4f * x, 960 - 109.4f * (z - 1.4f)});
  }
  return out;
}

LevelInputs ReadLevelInputs(const std::filesystem::path& assets, const std::string& scene) {
  LevelInputs level;
  const std::string sceneText = ReadText(assets / "scenes" / (scene + ".json"));
  level.mechanic = MechanicOf(sceneText);
  if (level.mechanic == Mechanic::Push) level.pieces = PushPiecesOf(sceneText);
  // Either script may be absent and then adds no points. A point pressed several times stays in
  // the list as often, which makes Target choose it more often.
  for (const char* kind : {".win.txt", ".lose.txt"})
    for (Point p : AnchorsOf(ReadText(assets / "levels" / (scene + kind)))) level.anchors.push_back(p);
  return level;
}

std::string RandomScript(const std::string& scene, const LevelInputs& level, unsigned long long seed,
                         int fps) {
  // Mixes all three inputs into the generator's seed. The multiplier is odd, so different seeds
  // stay different modulo 2^64, and a rate up to 255 fits the top byte; main allows at most 240.
  Writer w(Hash(scene) ^ (seed * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(fps) << 56), level,
           fps);
  w.Pause(0.1, 2.0);
  // A push board counts its moves down on the screen: a player goes on swiping till they are spent.
  int gestures = level.mechanic == Mechanic::Push ? w.I(4, 16) : w.I(1, 8);
  for (int i = 0; i < gestures; ++i) {
    Gesture(w, level.mechanic);
    // Quick bursts and long thinks alike.
    if (w.Chance(0.5))
      w.Pause(0.02, 0.4);
    else
      w.Pause(0.4, 3);
  }
  // Presses after the end: on the panels, on the HUD, during their animations.
  if (w.Chance(0.3)) {
    // These taps simply follow the last gesture on the clock. The script cannot know whether the
    // level is over by then, so they may also land while it is still being played.
    int taps = w.I(1, 3);
    for (int i = 0; i < taps; ++i) {
      w.Pause(0.2, 3);
      w.Tap(w.Anywhere());
    }
  }
  return w.text();
}

}  // namespace ampere::monkey
