#pragma once
// The coin multiplier bar on the win screen: a needle swings over x2, x3 and x5 zones; the
// video control shows and, after a watched video, pays the win's 500 coins times the zone under
// the needle when it was pressed. The other control goes on without a video.
#include <vector>

#include "platform/engine.h"

namespace ampere::game {

// A stretch of the bar: the needle's local x strictly between `from` and `to` selects `multi`.
struct MultiplierZone {
  static constexpr int kMaxMulti = 100;  // the bar's art shows one- and two-digit multipliers
  float from = 0;
  float to = 0;
  int multi = 1;
  void Visit(Fields& f) { f("from", from)("to", to)("multi", multi, 1, kMaxMulti); }
};

class BarMeter2x3x : public Behaviour {
 public:
  static constexpr int kBaseReward = 500;
  static constexpr int kZones = 3;  // x5, x3, x2: the bar's art shows three

  int totalEarningCoins = 0;
  int rewardedCoins = kBaseReward;
  Ref<Text> video2xCoins;
  Ref<Text> normalCoinsInLevel;
  Ref<Animator> anim;
  Ref<Slider> slider;
  bool stopAnim = false;
  Ref<RectTransform> arrow;
  int multi = 0;
  // Tested in order; the first zone holding the needle wins. Beyond them all, `multi` keeps the
  // last zone's value.
  std::vector<MultiplierZone> zones{{-69, 69, 5}, {-176, 185, 3}, {-257, 257, 2}};

  void Awake() override;
  void Start() override;
  // After the animators have moved the needle this frame, so that the label and the drawn
  // needle name the same zone (a press pays the label the player saw).
  void LateUpdate() override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<BarMeter2x3x>& t);

  void _BarValue();
  void OnVideoButtonPress();
  void VideoSuccessFullyWatched(bool isSuccess);
  void OnNonVideoButtonPress();
  // The multiplier of the zone at local x `x`, or `current` outside every zone.
  int ZoneAt(float x, int current) const;
};

}  // namespace ampere::game
