#pragma once
// Keyframed clips, authored as JSON files under assets/ (e.g. anim/pop.clip.json):
//   { "length": 1, "loop": false,
//     "curves": [ { "path": "Icon", "property": "scale", "keys": [ {"t": 0, "v": [1,1,1]}, {"t": 0.5, "v":
//     [1.3,1.3,1]} ] } ], "events": [ { "time": 1, "operation": "OnPopped", "arg": 2 } ] }
// Properties: "position" (local), "rotation" (local Euler degrees), "scale", "active" (0/1, held
// until the next key), "color" (UI graphic, else the renderer's material), "fill" (image fill).
// Values between keys are linear.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_registry.h"
#include "engine/serialize/stand_in_asset.h"

namespace ampere {

enum class AnimProperty { Position, Rotation, Scale, Active, Color, Fill };

struct AnimKey {
  float time = 0;
  Vec4 value{0, 0, 0, 0};
};

struct AnimCurve {
  std::string path;  // from the animated object; empty: the object itself
  AnimProperty property = AnimProperty::Position;
  std::vector<AnimKey> keys;
  Vec4 Sample(float t) const;
};

struct AnimEvent {
  float time = 0;
  std::string operation;
  OpArg arg;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;
  bool loop = true;
  std::vector<AnimCurve> curves;
  std::vector<AnimEvent> events;

  // Sets the animated properties of `root` (and its descendants) to their values at `time`.
  void Apply(Object& root, float time) const;

  static std::shared_ptr<AnimationClip> Parse(const Json& j, const std::string& label, std::string& error);
  static std::shared_ptr<AnimationClip> LoadAsset(const std::filesystem::path& file, const std::string& path,
                                                  std::string& error);
  static constexpr const char* kAssetKind = "animation clip";
};

}  // namespace ampere
