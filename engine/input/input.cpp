/*
 * Turns queued input events into the state game code reads for one frame. Queue only stores
 * events; BeginFrame clears the one-frame values, then applies the queue in arrival order. Held
 * buttons, held keys and the pointer position carry over between frames.
 */
#include "engine/input/input.h"

#include "engine/core/world.h"

namespace ampere {

void Input::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void Input::Queue(InputEvent event) {
  // The getters normalize their argument the same way, so stored and queried names match.
  if (event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp)
    event.key = NormalizeKeyName(event.key);
  queue_.push_back(std::move(event));
}

void Input::BeginFrame() {
  down_ = up_ = false;
  keysDown_.clear();
  pointerDelta_ = {0, 0};
  // Touches that ended last frame are gone; the others are stationary until they move.
  std::vector<Touch> kept;
  for (auto& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      t.phase = TouchPhase::Stationary;
      t.deltaPosition = {0, 0};
      kept.push_back(t);
    }
  touches_ = std::move(kept);

  auto events = std::move(queue_);
  queue_.clear();
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown: {
        pointerDelta_ += e.position - pointer_;
        pointer_ = e.position;
        // Only the change from released to held counts, so a second finger landing raises no new
        // press.
        if (!held_) down_ = true;
        held_ = true;
        // Keeps one entry per finger, even when it lifts and lands again within a frame.
        touches_.erase(
            std::remove_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.fingerId == e.finger; }),
            touches_.end());
        touches_.push_back({e.finger, TouchPhase::Began, e.position, {0, 0}});
        break;
      }
      case InputEvent::Kind::PointerMove: {
        pointerDelta_ += e.position - pointer_;
        for (auto& t : touches_)
          if (t.fingerId == e.finger) {
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            // A touch that lands and moves in the same frame still reports Began.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
          }
        pointer_ = e.position;
        break;
      }
      case InputEvent::Kind::PointerUp: {
        if (held_) up_ = true;
        held_ = false;
        for (auto& t : touches_)
          if (t.fingerId == e.finger) t.phase = TouchPhase::Ended;
        break;
      }
      case InputEvent::Kind::KeyDown:
        // Repeated KeyDown events for a held key are not new presses.
        if (!keysHeld_.count(e.key)) keysDown_.insert(e.key);
        keysHeld_.insert(e.key);
        break;
      case InputEvent::Kind::KeyUp: keysHeld_.erase(e.key); break;
      case InputEvent::Kind::Scroll: break;
    }
  }
}

float Input::GetAxis(const std::string& name) const {
  // Both axes divide by the width: at 1080 pixels, a 54 pixel move gives 5.
  float scale = 100.0f / static_cast<float>(width_ > 0 ? width_ : 1);
  if (name == "Mouse X") return pointerDelta_.x * scale;
  if (name == "Mouse Y") return pointerDelta_.y * scale;
  return 0;
}

Touch Input::GetTouch(int index) const {
  // Out of range gives a default Touch, whose phase is Began, so check touchCount first.
  if (index < 0 || index >= touchCount()) return {};
  return touches_[index];
}

Input& Input::Of(World& world) { return *world.GetSystem<Input>(); }
Input& Input::Current() { return Of(*World::current()); }

AMPERE_SYSTEM(Input);

}  // namespace ampere
