#pragma once
// The rope-cut level's finger: while the pointer is held it moves the trail under the finger and
// cuts every rope the finger crosses. The finger's whole path since the last frame counts, not
// only where it is now, so a quick swipe across a thin rope cuts it too. Holds `winCount`, the
// phones still to reach a charger.
#include <set>

#include "game/flow/level_mechanic.h"
#include "platform/engine.h"

namespace ampere::game {

class Rope;

class RopeManager : public Behaviour, public LevelMechanic {
 public:
  int winCount = 1;
  Ref<Transform> trailEffect;
  Ref<Transform> RopeCute;
  Ref<ParticleSystem> ropeParticle;
  bool isTutorial = false;
  Ref<Object> TutCanvas;

  void Update() override;
  bool AcceptsInput() const override;  // a rope of this level is left to cut
  void Visit(Fields& f) override;

  // Cuts the rope the segment belongs to (its parent's `Rope`), effects and all.
  void Cut(Object& segment);
  // Cuts every rope with a segment that the screen path from `from` to `to` (pixels) crosses.
  void CutAlong(Vec2 from, Vec2 to, Camera& cam);

 private:
  bool held_ = false;
  Vec2 last_{0, 0};
};

}  // namespace ampere::game
