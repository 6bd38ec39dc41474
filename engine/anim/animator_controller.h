#pragma once
// An animator's state machine, authored as a JSON file under assets/ (anim/x.controller.json):
//   { "parameters": [ {"name": "play", "kind": "Trigger"}, {"name": "speed", "kind": "Float", "default": 1}
//   ],
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "clip": "anim/idle.clip.json"}, {"name": "Pop", "clip":
//     "anim/pop.clip.json", "speed": 2} ], "transitions": [ {"from": "Idle", "to": "Pop", "conditions": [
//     {"parameter": "play"} ]},
//                      {"from": "Pop", "to": "Idle", "exitTime": 1},
//                      {"from": "Any", "to": "Idle", "conditions": [ {"parameter": "speed", "mode": "Less",
//                      "threshold": 0.5} ]} ] }
// Condition modes: "If" / "IfNot" (bools and triggers; "If" is the default), "Greater", "Less",
// "Equals", "NotEqual" (numbers). A transition with an exit time waits until the state's clip
// has played that far (normalised: 1 = one full length).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace ampere {

enum class AnimParamKind { Bool, Int, Float, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimParam {
  std::string name;
  AnimParamKind kind = AnimParamKind::Bool;
  float defaultValue = 0;
};

struct AnimCondition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
};

struct AnimState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // may be empty (a state that holds still)
  float speed = 1;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimParam> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  int defaultState = 0;

  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;

  static std::shared_ptr<AnimatorController> LoadAsset(const std::filesystem::path& file,
                                                       const std::string& path, std::string& error);
  static constexpr const char* kAssetKind = "animator controller";
  static std::shared_ptr<AnimatorController> StandIn() { return std::make_shared<AnimatorController>(); }
};

template <>
struct Codec<AssetRef<AnimatorController>> : StandInAssetCodec<AnimatorController> {};

}  // namespace ampere
