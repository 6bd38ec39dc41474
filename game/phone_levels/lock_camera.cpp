/*
 * Overwrites one coordinate of the camera's raw position with a fixed value, x in one extension
 * and y in the other, and leaves the remaining axes as the rig computed them.
 */
#include "game/phone_levels/lock_camera.h"

#include "platform/engine.h"

namespace ampere::game {

void LockCameraInX::Visit(Fields& f) { f("mXpos", mXpos); }
void LockCameraInX::PostPipelineStageCallback(VirtualCamera&, RigStage stage, CameraState& state, float) {
  // Other stages pass through untouched, because Body is the one that places the camera.
  if (stage == RigStage::Body) state.rawPosition.x = mXpos;
}

void LockCameraInY::Visit(Fields& f) { f("mXpos", mXpos); }
void LockCameraInY::PostPipelineStageCallback(VirtualCamera&, RigStage stage, CameraState& state, float) {
  if (stage == RigStage::Body) state.rawPosition.y = mXpos;
}

AMPERE_COMPONENT(LockCameraInX);
AMPERE_COMPONENT(LockCameraInY);

}  // namespace ampere::game
