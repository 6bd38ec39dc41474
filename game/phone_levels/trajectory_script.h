#pragma once
// The throw boards: while the finger is held, sideways movement bends a 21-point arc from the
// phone to the stage's end point (shown as a line); letting go throws the phone along it.
// Obstacles on the way break the phone; the charger or a stage target waits at the end.
#include <vector>

#include "game/flow/level_mechanic.h"
#include "game/phone_levels/board_press.h"
#include "platform/engine.h"

namespace ampere::game {

class TrajectoryScript : public Behaviour, public LevelMechanic {
 public:
  // The plane of the bend: the arc bulges along world y or along world x.
  enum class direction { y = 0, x = 1 };

  static constexpr int kArcPoints = 21;
  static constexpr float kReach = 0.01f;

  static Ref<TrajectoryScript> Instance;

  Ref<Object> objectToMove;
  Vec3 startPosition{0, 0, 0};
  Vec3 targetPosition{0, 0, 0};
  Vec3 phoneDirection{0, 0, 1};
  std::vector<Vec3> points;
  Ref<Transform> endPoint;
  Ref<Transform> startPoint;
  std::vector<Ref<Transform>> endPoints;
  Ref<LineRenderer> lineRenderer;
  direction axis = direction::y;
  int count = 1;
  int currentStage = 0;
  float trajectoryMaxHeight = 5;
  float height = 0;
  float rotationSpeed = 60;
  float MoveSpeed = 60;
  float speedofSwipe = 10;
  float motionValue = 0;
  float phoneRotationSpeed = 0;
  float clampValue = 0;
  bool startshooting = false;
  bool done = false;
  bool isPhoneRotate = false;
  bool isFail = false;
  bool isDouble = false;
  bool doubleClamp = false;
  float minclamp = 0, maxClamp = 0;
  bool PhoneAnimRotate = false;
  Ref<Animator> phoneAnim;
  Ref<AudioSource> releaseAudio;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Until a throw is in the air (a stage target hands the next one over).
  bool AcceptsInput() const override { return !startshooting && !isFail; }
  void Visit(Fields& f) override;

  Vec3 SampleParabola(Vec3 start, Vec3 end, float height, float t) const;
  void Trajectory();
  void OnDrawLine();
  float TouchMovement() const;
  void MoveTowards();
  Routine slowMo();
  // The end point of the stage being played (the last one once every stage is done).
  Transform* StageEnd() const;

 private:
  bool gotPoints = false;
  BoardPress press_;
};

AMPERE_ENUM_NAMES(TrajectoryScript::direction, {"y", TrajectoryScript::direction::y},
                  {"x", TrajectoryScript::direction::x})

}  // namespace ampere::game
