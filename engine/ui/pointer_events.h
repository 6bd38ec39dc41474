#pragma once
// Pointer handlers an interface element's components may implement (alongside Behaviour).
// The event system calls them on the element hit by the press (or its nearest ancestor that
// handles the event).
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace ampere {

class Object;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};
  Vec2 delta{0, 0};
  Ref<Object> pointerPress;  // the object that received the press
  Ref<Object> hit;           // the top-most element under the pointer (or empty)
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};

}  // namespace ampere
