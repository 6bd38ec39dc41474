#pragma once
// The basket every ball level shares: counts the coloured balls that fall in, raises the fill
// bar and steps the fill colour, drains the charge into the phone when full (the win), and
// fails the level when no ball is left in play, or when everything has come to rest with the
// basket still short and nothing left for the player to do.
#include <vector>

#include "game/flow/level_mechanic.h"
#include "platform/engine.h"

namespace ampere::game {

class MazeSpaceTrigger;

class FillTrigger : public Behaviour, public LevelMechanic {
 public:
  float count = 10;
  float addcount = 0;
  Ref<Transform> chargeScale;
  bool isWin = false;
  Ref<ParticleSystem> pop;
  std::vector<Color> colors;
  Ref<MeshRenderer> fillmesh;
  Ref<MazeSpaceTrigger> mS;
  Ref<Transform> ballParent;
  Ref<AudioSource> sound;
  int totalBalls = 0;
  Ref<Animator> downAnim;
  Ref<AudioSource> Popaudio;
  bool isPause = false;
  float timer = 0.2f;
  Ref<AudioSource> syringeSound;
  Ref<AudioSource> BallFallAudio;
  bool isPinRemoved = false;
  Ref<Transform> collectparent;
  std::vector<AudioSource*> collectAudio;  // found at start, among collectparent's children
  int audioNo = 0;
  // Seconds of stillness (no ball in play moving, nothing left for the player to turn or
  // pull) after which a basket that is still short fails the level.
  float settleSeconds = 4;
  // Seconds in which no ball in play went faster than a crawl (0.3 m/s over the window), with
  // nothing left for the player to do, after which a short basket fails the level too.
  float crawlSeconds = 10;
  // How long a ball that fell in takes to sink to the basket's floor and shrink away.
  float sinkSeconds = 0.4f;

  void Start() override;
  void Update() override;
  bool AcceptsInput() const override { return PlayerCanStillAct(); }
  void OnTriggerEnter(Collider& other) override;
  void Visit(Fields& f) override;
  static void Describe(TypeBuilder<FillTrigger>& t);

  void CollectAudio();
  void CheckFail();
  void Win();
  void PlayPop();
  // The balls still in play: under the balls' parent or the outside parent, not yet in the
  // basket and not on their way out.
  int BallsInPlay() const;
  int colorStep() const { return colorStep_; }

 private:
  void Burst();
  void Drain();
  void Fail();
  void SinkIn(Object& ball);
  bool PlayerCanStillAct() const;
  // Whether a ball in play is going anywhere: by how far each went over the last window, since a
  // pile in the basket jitters with speeds above any threshold while staying where it is.
  static constexpr float kStillWindow = 0.5f;
  static constexpr float kStillStep = 0.025f;  // 0.05 m/s on average over the window
  static constexpr float kCrawlStep = 0.15f;   // 0.3 m/s on average: faster is going somewhere
  static constexpr float kFastSpeed = 1;       // moving, whatever the window says
  bool BallsMoving();
  struct Sample {
    Ref<Transform> ball;
    Vec3 at;
  };
  std::vector<Sample> samples_;
  float window_ = 0;
  bool windowMoved_ = true;
  bool windowBusy_ = true;
  bool failed_ = false;
  float still_ = 0;
  float crawl_ = 0;
  int colorStep_ = -1;
};

}  // namespace ampere::game
