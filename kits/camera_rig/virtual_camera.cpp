/*
 * Each late update starts from the followed object's position plus an offset, or from the camera's
 * own position, lets the extensions alter that state, and then writes it to the transform once.
 */
#include "engine/core/time.h"
#include "engine/serialize/fields.h"
#include "platform/camera_rig.h"

namespace ampere {

void VirtualCamera::Visit(Fields& f) { f("follow", follow)("followOffset", followOffset); }

void VirtualCamera::LateUpdate() { UpdatePose(Time::deltaTime()); }

void VirtualCamera::UpdatePose(float deltaTime) {
  CameraState state;
  state.rawPosition = follow ? follow->transform().position() + followOffset : transform().position();
  state.rawOrientation = transform().rotation();
  auto extensions = object().GetComponents<CameraRigExtension>();
  // Stages form the outer loop, so every active extension finishes Body before any sees Aim.
  for (RigStage stage : {RigStage::Body, RigStage::Aim, RigStage::Finalize})
    for (CameraRigExtension* e : extensions)
      if (e->isActiveAndEnabled()) e->PostPipelineStageCallback(*this, stage, state, deltaTime);
  transform().SetPositionAndRotation(state.rawPosition, state.rawOrientation);
}

AMPERE_COMPONENT(VirtualCamera);

}  // namespace ampere
