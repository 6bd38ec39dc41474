#pragma once
// The camera rig: a virtual camera on the camera object that works out the camera's pose after
// every frame's steps, stage by stage (body: where it stands, aim: where it looks, finalize), and
// lets extensions on the same object change the pose after each stage.
#include "engine/core/behaviour.h"

namespace ampere {

enum class RigStage { Body, Aim, Finalize };

struct CameraState {
  Vec3 rawPosition{0, 0, 0};
  Quat rawOrientation{1, 0, 0, 0};
};

class VirtualCamera;

class CameraRigExtension : public Behaviour {
 public:
  virtual void PostPipelineStageCallback(VirtualCamera& vcam, RigStage stage, CameraState& state,
                                         float deltaTime) = 0;
};

// Body: stands at `follow` plus `followOffset` (or where it is, without a target); aim: keeps its
// orientation. The pose is written to this object's transform at the end.
class VirtualCamera : public Behaviour {
 public:
  Ref<Object> follow;
  Vec3 followOffset{0, 0, 0};

  void LateUpdate() override;
  void Visit(Fields& f) override;
  // One run of the pipeline (the engine calls it in the late step).
  void UpdatePose(float deltaTime);
};

}  // namespace ampere
