#include "engine/app/script.h"

#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace ampere {
namespace {
ScriptPlayer::ClickHandler& Handler() {
  static ScriptPlayer::ClickHandler h;
  return h;
}

struct Syntax {
  const char* name;
  ScriptCommand::Kind kind;
  int numbers;  // -1: takes one word instead
};
constexpr Syntax kSyntax[] = {
    {"tap", ScriptCommand::Kind::Tap, 2},    {"down", ScriptCommand::Kind::Down, 2},
    {"move", ScriptCommand::Kind::Move, 2},  {"up", ScriptCommand::Kind::Up, 0},
    {"drag", ScriptCommand::Kind::Drag, 5},  {"swipe", ScriptCommand::Kind::Swipe, -1},
    {"key", ScriptCommand::Kind::Key, -1},   {"click", ScriptCommand::Kind::Click, -1},
    {"wait", ScriptCommand::Kind::Wait, 1},
};
}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, const std::string& label,
                                                      std::string& error) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    auto fail = [&](const std::string& why) {
      error = label + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    ScriptCommand c{};
    c.line = number;
    if (word[0] == '@') {
      try {
        size_t used = 0;
        c.at = std::stod(word.substr(1), &used);
        if (used != word.size() - 1 || *c.at < 0) return fail("bad time \"" + word + "\"");
      } catch (...) {
        return fail("bad time \"" + word + "\"");
      }
      if (!(words >> word)) return fail("a command must follow the time");
    }
    const Syntax* syntax = nullptr;
    for (auto& s : kSyntax)
      if (word == s.name) syntax = &s;
    if (!syntax) return fail("unknown command \"" + word + "\"");
    c.kind = syntax->kind;
    if (syntax->numbers < 0) {
      if (!(words >> c.text)) return fail(std::string(syntax->name) + " needs an argument");
      if (c.kind == ScriptCommand::Kind::Swipe && c.text != "left" && c.text != "right" && c.text != "up" &&
          c.text != "down")
        return fail("swipe needs left, right, up or down");
    } else {
      for (int i = 0; i < syntax->numbers; ++i) {
        std::string n;
        if (!(words >> n)) return fail(std::string(syntax->name) + " needs " + std::to_string(syntax->numbers) + " numbers");
        try {
          size_t used = 0;
          float v = std::stof(n, &used);
          if (used != n.size() || !std::isfinite(v)) throw 0;
          c.numbers.push_back(v);
        } catch (...) {
          return fail("\"" + n + "\" is not a number");
        }
      }
      if ((c.kind == ScriptCommand::Kind::Wait && c.numbers[0] < 0) ||
          (c.kind == ScriptCommand::Kind::Drag && c.numbers[4] < 0))
        return fail("a duration cannot be negative");
    }
    std::string extra;
    if (words >> extra) return fail("unexpected \"" + extra + "\"");
    out.push_back(std::move(c));
  }
  return out;
}

void ScriptPlayer::SetClickHandler(ClickHandler handler) { Handler() = std::move(handler); }

Vec2 ScriptPlayer::ToScreen(World& world, Vec2 p) {
  Input& in = Input::Of(world);
  float sx = in.screenWidth() / 1080.0f, sy = in.screenHeight() / 1920.0f;
  return {p.x * sx, in.screenHeight() - p.y * sy};
}

ScriptPlayer::ScriptPlayer(World& world, std::vector<ScriptCommand> commands)
    : world_(world), commands_(std::move(commands)) {}

void ScriptPlayer::Begin(const ScriptCommand& c) {
  Input& in = Input::Of(world_);
  auto point = [&](int i) { return ToScreen(world_, {c.numbers[i], c.numbers[i + 1]}); };
  using K = ScriptCommand::Kind;
  using E = InputEvent::Kind;
  switch (c.kind) {
    case K::Tap:
      in.Queue({E::PointerMove, point(0)});
      in.Queue({E::PointerDown, point(0)});
      releaseNextFrame_ = true;
      break;
    case K::Down:
      in.Queue({E::PointerMove, point(0)});
      in.Queue({E::PointerDown, point(0)});
      break;
    case K::Move: in.Queue({E::PointerMove, point(0)}); break;
    case K::Up: in.Queue({E::PointerUp, Vec2(in.mousePosition())}); break;
    case K::Drag:
      in.Queue({E::PointerMove, point(0)});
      in.Queue({E::PointerDown, point(0)});
      gesture_ = Gesture{point(0), point(2), world_.time(), c.numbers[4]};
      break;
    case K::Swipe: {
      Vec2 centre = ToScreen(world_, {540, 960});
      Vec2 dir = c.text == "left" ? Vec2{-1, 0} : c.text == "right" ? Vec2{1, 0} : c.text == "up" ? Vec2{0, 1} : Vec2{0, -1};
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
    case K::Click:
      if (!Handler() || !Handler()(world_, c.text)) {
        Log::Error(Str("script line ", c.line, ": click: no control at \"", c.text, "\""));
        ++failures_;
      }
      break;
    case K::Wait: waitUntil_ = world_.time() + c.numbers[0]; break;
  }
}

void ScriptPlayer::Update() {
  Input& in = Input::Of(world_);
  if (releaseNextFrame_) {
    in.Queue({InputEvent::Kind::PointerUp, Vec2(in.mousePosition())});
    releaseNextFrame_ = false;
    return;  // the release gets a frame of its own
  }
  if (!keyUpNextFrame_.empty()) {
    in.Queue({InputEvent::Kind::KeyUp, {}, keyUpNextFrame_});
    keyUpNextFrame_.clear();
  }
  double now = world_.time();
  if (gesture_) {
    double t = gesture_->duration <= 0 ? 1.0 : (now + world_.frameTime() * world_.timeScale() - gesture_->start) / gesture_->duration;
    t = std::min(1.0, std::max(0.0, t));
    Vec2 p = gesture_->from + (gesture_->to - gesture_->from) * static_cast<float>(t);
    in.Queue({InputEvent::Kind::PointerMove, p});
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
    if (c.at && now + 1e-9 < *c.at) return;
    ++next_;
    Begin(c);
    if (releaseNextFrame_ || gesture_ || waitUntil_ >= 0 || c.kind == ScriptCommand::Kind::Down ||
        c.kind == ScriptCommand::Kind::Up || c.kind == ScriptCommand::Kind::Move || c.kind == ScriptCommand::Kind::Key)
      return;
  }
}

}  // namespace ampere
