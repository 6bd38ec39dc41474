#pragma once
// The interface's event system (one per world): each frame it routes the primary pointer to the
// top-most interface element under it: down and up to the pressed element's handlers, a click
// when the pointer is released over the element it pressed, drags while held. It remembers the
// selected control. Where no element is hit, the press belongs to the world (colliders, game
// code); IsPointerOverGameObject() tells them apart.
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_motion.h"

namespace ampere {

class World;
class Canvas;

// What the interface draws, in drawing order (later on top): images, text labels and particle
// systems below a canvas, each with the clip rectangle of its masks.
struct UiDrawItem {
  Component* component;
  Canvas* canvas;
  bool clipped = false;
  Rect clip;
  float alpha = 1;             // from canvas groups
  bool blocksRaycasts = true;  // from canvas groups
  UiMotion motion;             // how it is drawn away from its place (presses, pops)
};
std::vector<UiDrawItem> CollectUi(World& world);
// Lays out every canvas of the world (anchors to transforms).
void LayoutUi(World& world);
// The screen point at the centre of an interface element (what a tap on it presses).
Vec2 UiScreenCenter(Object& element);

class EventSystem : public System {
 public:
  explicit EventSystem(World& world) : System({Phase::FrameStart, Phase::Layout}), world_(world) {}
  static EventSystem* current();

  Object* currentSelectedGameObject() const { return selected_.get(); }
  // The pointer is over an interface element that catches presses.
  bool IsPointerOverGameObject() const;
  // The pointer is on a control (a button, a switch, a shop item) or on a screen-wide layer
  // such as an open popup's shade: a press there is the interface's, not the level's.
  bool IsPointerOverControl() const;
  // A control's touch area is at least this many canvas units square, however small it is
  // drawn: 48 dp on a phone 412 dp across, where the 1080-unit-wide canvas spans the screen.
  static constexpr float kMinTouchTarget = 126;
  // Elements catching presses at a screen point, top-most first.
  std::vector<Graphic*> RaycastAll(Vec2 screen) const;
  Graphic* Raycast(Vec2 screen) const;

  // Presses the control at `path` as a tap at its centre would: down on the next frame, up on
  // the one after. Returns why it cannot (no live, interactable control there, or another
  // element on top of it would take the press), or "" when the press is queued.
  std::string Click(const std::string& path);

  // At FrameStart routes presses (laying the interface out first when there is one to test);
  // at Layout lays out every canvas, once a frame, headless and in the window alike.
  void Run(Phase phase, float dt) override;
  void AfterSceneLoad() override;

 private:
  template <class H>
  static H* FindHandler(Object* from);
  World& world_;
  Ref<Object> selected_;
  Ref<Object> pressed_;      // the handler object that got the down
  Ref<Object> clickTarget_;  // the object whose click handler a release over it would call
  Ref<Object> dragTarget_;
  PointerEventData data_;
  bool releaseNextFrame_ = false;
  bool dragging_ = false;
  static constexpr float kDragThreshold = 10;  // pixels
  Vec2 releaseAt_{0, 0};
};

}  // namespace ampere
