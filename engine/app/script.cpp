/*
 * Parses input scripts and plays them into a world's input queue. ParseScript splits the text into
 * lines, and ParseLine checks each against the syntax table, giving either a command or a reason
 * for refusal. ScriptPlayer::Update runs once before each world step: it first completes what
 * earlier commands left pending (a release, a key up, a gesture or a wait), then passes further
 * commands to Begin until one needs a frame of its own. Clicks bypass the queue and go to the
 * installed handler, shared by all players.
 */
#include "engine/app/script.h"

#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/key_names.h"

namespace ampere {
namespace {
ScriptPlayer::ClickHandler& Handler() {
  static ScriptPlayer::ClickHandler h;
  return h;
}

// The screen that script coordinates are written for: ParseLine checks points against it and
// ToScreen scales from it.
constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

struct Syntax {
  const char* name;
  ScriptCommand::Kind kind;
  int numbers;  // -1: takes one word instead
};
constexpr Syntax kSyntax[] = {
    {"tap", ScriptCommand::Kind::Tap, 2},   {"down", ScriptCommand::Kind::Down, 2},
    {"move", ScriptCommand::Kind::Move, 2}, {"up", ScriptCommand::Kind::Up, 0},
    {"drag", ScriptCommand::Kind::Drag, 5}, {"swipe", ScriptCommand::Kind::Swipe, -1},
    {"key", ScriptCommand::Kind::Key, -1},  {"click", ScriptCommand::Kind::Click, -1},
    {"wait", ScriptCommand::Kind::Wait, 1},
};

// Also drops the "\r" that getline leaves on lines ending in "\r\n".
std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The whole word must be a finite number. "12px" fails because stod stops after two characters,
// "inf" and "nan" fail the finite check, and a word that is no number or is out of range makes
// stod throw.
bool ReadNumber(const std::string& word, double& out) {
  try {
    size_t used = 0;
    out = std::stod(word, &used);
    return used == word.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// One line that is not blank: the command, or why it cannot act. `planned` is the script's
// timeline so far (game seconds), kept to check the length limit.
std::optional<std::string> ParseLine(std::istringstream& words, std::string word, ScriptCommand& c,
                                     double& planned) {
  // The caller has read `word`, so it is not empty. The time must touch the sign: "@5 tap 100 200"
  // works, while "@ 5" leaves nothing to read as a number.
  if (word[0] == '@') {
    double at = 0;
    if (!ReadNumber(word.substr(1), at) || at < 0) return "bad time \"" + word + "\"";
    if (at > kMaxScriptSeconds) return "\"" + word + "\" is past the script limit of 3600 seconds";
    c.at = at;
    // A start time moves the timeline forward, never back: after 2 s of waits "@5" makes it 5,
    // while "@1" leaves it at 2.
    planned = std::max(planned, at);
    if (!(words >> word)) return "a command must follow the time";
  }
  const Syntax* syntax = nullptr;
  for (auto& s : kSyntax)
    if (word == s.name) syntax = &s;
  if (!syntax) return "unknown command \"" + word + "\"";
  c.kind = syntax->kind;
  using K = ScriptCommand::Kind;
  if (syntax->numbers < 0) {
    // Takes a single word, so a click path containing a space is refused below for its extra word.
    if (!(words >> c.text)) return std::string(syntax->name) + " needs an argument";
    if (c.kind == K::Swipe && c.text != "left" && c.text != "right" && c.text != "up" && c.text != "down")
      return "swipe needs left, right, up or down";
    if (c.kind == K::Key) {
      // Normalised before the check, so the player later queues the same form that was checked
      // here.
      c.text = NormalizeKeyName(c.text);
      if (!IsKeyName(c.text)) return "no key is called \"" + c.text + "\"";
    }
  } else {
    for (int i = 0; i < syntax->numbers; ++i) {
      std::string n;
      if (!(words >> n))
        return std::string(syntax->name) + " needs " + std::to_string(syntax->numbers) + " numbers";
      double v = 0;
      if (!ReadNumber(n, v)) return "\"" + n + "\" is not a number";
      c.numbers.push_back(static_cast<float>(v));
    }
    bool timed = c.kind == K::Wait || c.kind == K::Drag;
    // A drag has two points and then its duration; tap, down and move have one point; up and wait
    // have none.
    int points = c.kind == K::Drag ? 2 : c.kind == K::Wait ? 0 : syntax->numbers / 2;
    for (int p = 0; p < points; ++p) {
      float x = c.numbers[p * 2], y = c.numbers[p * 2 + 1];
      // The edges are allowed, so 1080 1920 is a valid point.
      if (x < 0 || x > kReferenceWidth || y < 0 || y > kReferenceHeight)
        return Str("(", x, ", ", y, ") is off the 1080 x 1920 screen");
    }
    if (timed) {
      double seconds = c.numbers.back();
      if (seconds < 0) return "a duration cannot be negative";
      // With 3500 s planned, "wait 200" gives 3700 and is refused. Only waits, drags and start
      // times are counted, not the frames that taps or keys take.
      planned += seconds;
      if (planned > kMaxScriptSeconds) return "the script would run past its limit of 3600 seconds";
    }
  }
  std::string extra;
  if (words >> extra) return "unexpected \"" + extra + "\"";
  return std::nullopt;
}
}  // namespace

// A bad line does not stop the parse, so one pass reports them all. Blank and comment-only lines
// give no command but still count towards line numbers.
ParsedScript ParseScript(const std::string& text) {
  ParsedScript out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  double planned = 0;
  while (std::getline(in, line)) {
    ++number;
    // Cuts at the first '#' wherever it stands, even inside a click path.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    ScriptCommand c{};
    c.line = number;
    // ParseLine may move the timeline before it finds the fault: "@3000 tpa 1 2" has already
    // raised it to 3000.
    double before = planned;
    if (auto error = ParseLine(words, word, c, planned)) {
      out.failures.push_back({number, Trimmed(line), *error});
      planned = before;  // a refused line adds no time
    } else {
      out.commands.push_back(std::move(c));
    }
  }
  return out;
}

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, const std::string& label,
                                                      std::string& error) {
  ParsedScript parsed = ParseScript(text);
  if (!parsed.failures.empty()) {
    const ScriptFailure& f = parsed.failures.front();
    error = label + ":" + std::to_string(f.line) + ": " + f.error;
    return std::nullopt;
  }
  // The explicit move is needed: a member of a local is not moved by a plain return.
  return std::move(parsed.commands);
}

void ScriptPlayer::SetClickHandler(ClickHandler handler) { Handler() = std::move(handler); }

// Scales each axis on its own and flips y. On a 540 x 960 screen, script point (540, 480) becomes
// (270, 960 - 240) = (270, 720).
Vec2 ScriptPlayer::ToScreen(World& world, Vec2 p) {
  Input& in = Input::Of(world);
  float sx = in.screenWidth() / kReferenceWidth, sy = in.screenHeight() / kReferenceHeight;
  return {p.x * sx, in.screenHeight() - p.y * sy};
}

ScriptPlayer::ScriptPlayer(World& world, std::vector<ScriptCommand> commands)
    : world_(world), commands_(std::move(commands)) {}

// Starts one command; whatever cannot end in this frame is left in the pending fields for Update.
// The indexing of `numbers` relies on ParseLine having checked their count.
void ScriptPlayer::Begin(const ScriptCommand& c) {
  Input& in = Input::Of(world_);
  auto point = [&](int i) { return ToScreen(world_, {c.numbers[i], c.numbers[i + 1]}); };
  using K = ScriptCommand::Kind;
  using E = InputEvent::Kind;
  switch (c.kind) {
    case K::Tap:
      // The move comes first, so the pointer is already at the point when the press arrives.
      in.Queue({E::PointerMove, point(0)});
      in.Queue({E::PointerDown, point(0)});
      releaseNextFrame_ = true;
      break;
    case K::Down:
      in.Queue({E::PointerMove, point(0)});
      in.Queue({E::PointerDown, point(0)});
      break;
    case K::Move: in.Queue({E::PointerMove, point(0)}); break;
    // Has no point of its own and releases wherever the pointer is now.
    case K::Up: in.Queue({E::PointerUp, Vec2(in.mousePosition())}); break;
    case K::Drag:
      in.Queue({E::PointerMove, point(0)});
      in.Queue({E::PointerDown, point(0)});
      // The press is queued now; Update makes the moves from the next frame on and then the
      // release.
      gesture_ = Gesture{point(0), point(2), world_.time(), c.numbers[4]};
      break;
    case K::Swipe: {
      Vec2 centre = ToScreen(world_, {540, 960});
      Vec2 dir = c.text == "left"    ? Vec2{-1, 0}
                 : c.text == "right" ? Vec2{1, 0}
                 : c.text == "up"    ? Vec2{0, 1}
                                     : Vec2{0, -1};
      // The width sets the length in all four directions: 378 pixels on a screen 1080 wide.
      float length = 0.35f * Input::Of(world_).screenWidth();
      in.Queue({E::PointerMove, centre});
      in.Queue({E::PointerDown, centre});
      gesture_ = Gesture{centre, centre + dir * length, world_.time(), 0.12};
      break;
    }
    case K::Key:
      in.Queue({E::KeyDown, {}, c.text});
      keyUpNextFrame_ = c.text;
      break;
    // A failed click is logged and recorded, and the script plays on. Nothing is left pending, so
    // the next command may run in the same frame.
    case K::Click: {
      std::string why = Handler() ? Handler()(world_, c.text) : "this build has no interface";
      if (!why.empty()) {
        ScriptFailure f{c.line, "click " + c.text, "click: " + why};
        Log::Error(Str("script line ", f.line, ": ", f.error));
        failures_.push_back(std::move(f));
      }
      break;
    }
    case K::Wait: waitUntil_ = world_.time() + c.numbers[0]; break;
  }
}

// The order of the steps matters: a pending release or gesture returns early, holding back the
// commands after it.
void ScriptPlayer::Update() {
  Input& in = Input::Of(world_);
  if (releaseNextFrame_) {
    in.Queue({InputEvent::Kind::PointerUp, Vec2(in.mousePosition())});
    releaseNextFrame_ = false;
    return;  // the release gets a frame of its own
  }
  // Does not return, so the key up can share its frame with the next command. With "key s" twice,
  // the second frame queues the up and then the new down.
  if (!keyUpNextFrame_.empty()) {
    in.Queue({InputEvent::Kind::KeyUp, {}, keyUpNextFrame_});
    keyUpNextFrame_.clear();
  }
  double now = world_.time();
  if (gesture_) {
    // Aims at where the pointer should be at the end of the coming step, hence the added frame.
    // For a 0.12 s swipe at 60 frames per second the first move is at (1/60 + 1/60) / 0.12 = 0.28
    // of the way and the seventh reaches the end. A zero duration jumps there without dividing.
    double t = gesture_->duration <= 0
                   ? 1.0
                   : (now + world_.frameTime() * world_.timeScale() - gesture_->start) / gesture_->duration;
    t = std::min(1.0, std::max(0.0, t));
    Vec2 p = gesture_->from + (gesture_->to - gesture_->from) * static_cast<float>(t);
    in.Queue({InputEvent::Kind::PointerMove, p});
    // The release waits for the next frame, so the move to the exact end point is played first.
    if (t >= 1.0) {
      releaseNextFrame_ = true;
      gesture_.reset();
    }
    return;
  }
  if (waitUntil_ >= 0) {
    if (now + 1e-9 < waitUntil_) return;
    waitUntil_ = -1;
  }
  // Run commands until one needs frames of its own.
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_];
    // `next_` is not advanced, so the time is tested again on the next frame. A time already past
    // holds nothing up.
    if (c.at && now + 1e-9 < *c.at) return;
    ++next_;
    Begin(c);
    // Every kind but Click ends the frame, so down, move and up are spread over three frames
    // rather than arriving in one.
    if (releaseNextFrame_ || gesture_ || waitUntil_ >= 0 || c.kind == ScriptCommand::Kind::Down ||
        c.kind == ScriptCommand::Kind::Up || c.kind == ScriptCommand::Kind::Move ||
        c.kind == ScriptCommand::Kind::Key)
      return;
  }
}

}  // namespace ampere
