/*
 * Turns a press and release of the primary button into one of four direction names and passes it
 * to the subscribed handlers. Update remembers where the press began and classifies the movement
 * only on release.
 */
#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/serialize/fields.h"
#include "platform/swipe.h"

namespace ampere {

std::string ClassifySwipe(Vec2 from, Vec2 to, float minPixels) {
  Vec2 d = to - from;
  float ax = std::fabs(d.x), ay = std::fabs(d.y);
  // Short moves and exact diagonals, including no movement at all, give an empty string, which
  // Update ignores.
  if (std::max(ax, ay) < minPixels || ax == ay) return "";
  if (ax > ay) return d.x > 0 ? "Right" : "Left";
  return d.y > 0 ? "Up" : "Down";
}

int SwipeListener::AddSwipeHandler(Handler handler) {
  handlers_.push_back({nextId_, std::move(handler)});
  return nextId_++;
}

void SwipeListener::RemoveSwipeHandler(int id) {
  std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
}

void SwipeListener::Visit(Fields& f) { f("minDistance", minDistance); }

void SwipeListener::Update() {
  Input& in = Input::Current();
  Vec2 at{in.mousePosition().x, in.mousePosition().y};
  if (in.GetMouseButtonDown(0)) {
    tracking_ = true;
    start_ = at;
  }
  if (!tracking_ || !in.GetMouseButtonUp(0)) return;
  tracking_ = false;
  // minDistance is a fraction of the shorter side: 0.1 on a 1080 by 1920 screen needs 108 pixels.
  float shorter = static_cast<float>(std::min(in.screenWidth(), in.screenHeight()));
  std::string direction = ClassifySwipe(start_, at, minDistance * shorter);
  if (direction.empty()) return;
  // A handler may subscribe or unsubscribe others: call a copy.
  std::vector<Entry> now = handlers_;
  for (const Entry& e : now) e.handler(direction);
}

AMPERE_COMPONENT(SwipeListener);

}  // namespace ampere
