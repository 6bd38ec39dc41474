#pragma once
// Camera rig extensions that pin the camera on one axis once the rig has placed it.
#include "platform/camera_rig.h"

namespace ampere::game {

class LockCameraInX : public CameraRigExtension {
 public:
  float mXpos = 0;
  void PostPipelineStageCallback(VirtualCamera& vcam, RigStage stage, CameraState& state,
                                 float deltaTime) override;
  void Visit(Fields& f) override;
};

// Pins the height; the field keeps the name it shares with LockCameraInX.
class LockCameraInY : public CameraRigExtension {
 public:
  float mXpos = 0;
  void PostPipelineStageCallback(VirtualCamera& vcam, RigStage stage, CameraState& state,
                                 float deltaTime) override;
  void Visit(Fields& f) override;
};

}  // namespace ampere::game
