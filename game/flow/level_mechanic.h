#pragma once
// What a level's input mechanic tells the stall net (StallWatch) and the random player: whether
// the player's input can still change the level. A mechanic that has used up its input (a shot
// fired, no jumps or moves left) answers false; the level then ends once nothing moves.
namespace ampere::game {

class LevelMechanic {
 public:
  virtual ~LevelMechanic() = default;
  virtual bool AcceptsInput() const = 0;
};

}  // namespace ampere::game
