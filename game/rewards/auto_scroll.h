#pragma once
// The leaderboard beside the win screen: rows with random flags and names scroll for a second,
// the player's card pulses and takes its rank and coins from the row where the list stops, the
// panel closes and the level-complete interstitial is asked for.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

class AutoScroll : public Behaviour {
 public:
  static constexpr float kScrollTargetY = -3628;
  static constexpr float kScrollSeconds = 1;
  static constexpr int kRestRow = 9;  // the row behind the player's card when the list stops
  static constexpr int kRankLabel = 0, kCoinsLabel = 4;

  Ref<Object> playerCard;
  Ref<Animator> playerCardAnim;
  Ref<Object> verticalLayout;
  Ref<Text> playerRankLeaderBoardText;
  Ref<Text> playercoinsLeaderBoardText;
  int playerRankLeaderBoard = 0;
  int playerCoinsLeaderBoard = 0;
  float speed = 0;
  bool startScroll = false;
  bool rankUpdate = false;
  std::vector<AssetRef<Texture>> flagsSprites;
  std::vector<Ref<Image>> flagsImages;
  std::vector<Ref<Text>> namesText;
  std::vector<std::string> names;
  Ref<Object> fillerPanel;
  Ref<Animator> leaderBoard;

  void Start() override;
  void Update() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<AutoScroll>& t);

  Routine StartScrolling();
  void Stopped();
  void CloseLeaderBoard();
  void DisableObj();

 private:
  Text* RowLabel(int child) const;
  void CheckLayout(const std::string& field) const;
};

}  // namespace ampere::game
