#pragma once
// Input state for one frame: the primary pointer (mouse button 0, which is also touch 0),
// touches, a horizontal mouse axis and keys. Fed by one InputSource (the headless script
// runner, a test, or the window) through queued events applied at the start of each frame:
// input is the world's first system at FrameStart.
// Screen positions are in pixels with the origin at the bottom left (y up).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/input/key_names.h"

namespace ampere {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
};

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Scroll };
  Kind kind;
  Vec2 position{0, 0};  // pointer events, pixels, bottom-left origin
  std::string key;      // key events: lower-case names ("s", "space", "escape", "left")
  int finger = 0;
};

class World;

class Input final : public System {
 public:
  explicit Input(World&) : System({Phase::FrameStart}) {}
  void Run(Phase, float) override { BeginFrame(); }
  static Input& Of(World& world);

  // The screen the positions refer to (the reference resolution headless).
  void SetScreenSize(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  void Queue(InputEvent event);
  // Applies queued events; called by the world at the start of a frame.
  void BeginFrame();

  bool GetMouseButtonDown(int button) const { return button == 0 && down_; }
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && up_; }
  Vec3 mousePosition() const { return {pointer_.x, pointer_.y, 0}; }
  Vec2 pointerDelta() const { return pointerDelta_; }
  // "Mouse X" / "Mouse Y": pointer movement this frame, in hundredths of the screen width.
  float GetAxis(const std::string& name) const;

  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // Key names in any case: "S" and "s" are the same key, as in the window.
  bool GetKeyDown(const std::string& key) const { return keysDown_.count(NormalizeKeyName(key)) > 0; }
  bool GetKey(const std::string& key) const { return keysHeld_.count(NormalizeKeyName(key)) > 0; }

  // The facade game code uses (current world's input).
  static Input& Current();

 private:
  std::vector<InputEvent> queue_;
  int width_ = 1080, height_ = 1920;
  Vec2 pointer_{0, 0};
  Vec2 pointerDelta_{0, 0};
  bool down_ = false, held_ = false, up_ = false;
  bool touchActive_ = false;
  std::vector<Touch> touches_;
  std::set<std::string> keysDown_, keysHeld_;
};

}  // namespace ampere
