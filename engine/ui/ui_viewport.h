#pragma once
// A place in the interface where a camera's 3D picture is shown: while this element is live its
// camera draws over the interface inside the element's rectangle; hidden with it (or covered by
// something drawn over it), it stops.
#include "engine/core/behaviour.h"
#include "engine/render/camera.h"

namespace ampere {

class UiViewport : public Behaviour {
 public:
  Ref<Camera> camera;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Visit(Fields& f) override;

  // Moves the camera's rectangle onto this element's place on the screen.
  void Place();
};

}  // namespace ampere
