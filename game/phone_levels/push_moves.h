#pragma once
// The push board's move budget: every slide spends a move, the HUD shows what is left, and once
// the moves are spent and the pieces have come to rest without the phone on its charger, the
// level is lost. Without it a board pushed into a dead end could never end.
#include <string>

#include "game/flow/level_mechanic.h"
#include "platform/engine.h"

namespace ampere::game {

class PushMoves : public Behaviour, public LevelMechanic {
 public:
  static Ref<PushMoves> instance;

  int moves = 5;
  Ref<Text> movesText;
  // The charger's trigger: it switches itself off once it has caught the phone.
  Ref<Collider> charger;
  float settle = 1.5f;

  void Awake() override;
  void Start() override;
  void Update() override;
  bool AcceptsInput() const override { return moves > 0 && !over_; }
  void Visit(Fields& f) override;

  bool CanMove() const { return moves > 0; }
  void Moved();
  static std::string MovesLeftText(int moves);

 private:
  float restingFor_ = 0;
  bool over_ = false;
};

}  // namespace ampere::game
