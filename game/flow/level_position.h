#pragma once
// The player's place in the level list, as the store keeps it. Two numbers that look alike and
// must not be mixed: the level number the HUD and the mission events show ("levelnumber": 1, 2,
// 3 ..., one more per completed level) and the build index of the scene the walk down the list
// opens next ("level"). A build index past the last level scene is the random phase: levels are
// drawn from then on, and the stored index stays just past the last level, so levels added to
// the list later are still played in turn.
namespace ampere::game {

struct LevelPosition {
  int levelNumber = 1;  // "levelnumber"
  int buildIndex = 1;   // "level": a build index, never a level number

  // The stored position; a level number out of range (an edited or damaged store) starts over
  // at a valid one.
  static LevelPosition Stored();
  void Store() const;
  bool randomPhase() const;
  // The level scene the stored index opens outside the random phase: a level scene whenever
  // one can be opened.
  int ListedScene() const;
  // The number the HUD shows on the open level scene: the stored one on the level this
  // position opens and on every level of the random phase; on another level (a designer opens
  // any with --scene) its place in the list. Reads and stores nothing.
  int ShownOn(int openIndex) const;
  // Where completing the open scene `openIndex` leads, `step` scenes on down the list.
  LevelPosition Completed(int openIndex, int step) const;
};

}  // namespace ampere::game
