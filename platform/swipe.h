#pragma once
// Swipes: a detector on a scene object that watches the primary pointer and reports each
// finished swipe (press, move, release) as a direction name: "Left", "Right", "Up" or "Down".
// A swipe counts when the pointer travelled at least `minDistance` (a fraction of the screen's
// shorter side, so phones of any resolution feel the same); the longer axis decides the
// direction, and a movement exactly on a diagonal is too ambiguous to report.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace ampere {

// The direction name of a pointer movement from `from` to `to` (screen pixels, y up), or ""
// when it is shorter than `minPixels` or exactly diagonal.
std::string ClassifySwipe(Vec2 from, Vec2 to, float minPixels);

class SwipeListener : public Behaviour {
 public:
  using Handler = std::function<void(const std::string& direction)>;

  float minDistance = 0.06f;  // of the screen's shorter side

  // Subscribes to finished swipes; the handler runs on the frame of the release. The returned
  // id removes it again.
  int AddSwipeHandler(Handler handler);
  void RemoveSwipeHandler(int id);

  void Update() override;
  void OnDisable() override { tracking_ = false; }
  void Visit(Fields& f) override;

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int nextId_ = 1;
  bool tracking_ = false;
  Vec2 start_{0, 0};
};

}  // namespace ampere
