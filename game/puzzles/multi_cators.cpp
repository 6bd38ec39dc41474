#include "game/puzzles/multi_cators.h"

#include "game/puzzles/rotate_controller.h"

namespace ampere::game {

void MultiCators::Visit(Fields& f) {
  f("ballPrefab", ballPrefab)("ballInParent", ballInParent)("multi", multi)("multiText", multiText);
  f("TotalBalls", TotalBalls)("once", once)("isNegative", isNegative)("negativeCount", negativeCount);
}

// A negative gate swallows this many balls and then lets the rest through.
constexpr int kSwallowed = 49;

void MultiCators::ShowLabel() {
  if (!multiText) return;
  // A negative gate multiplies nothing: it shows how many balls it still takes, and its label
  // goes once it lets balls through.
  if (!isNegative) {
    multiText->text = "X" + std::to_string(multi);
  } else if (once) {
    multiText->object().SetActive(false);
  } else {
    multiText->text = "-" + std::to_string(kSwallowed - negativeCount);
  }
}

void MultiCators::Start() {
  ShowLabel();
  if (RotateController* maze = RotateController::instance.get()) {
    ballPrefab = maze->ballPrefab;
    ballInParent = maze->BallsInParent;
  }
}

void MultiCators::OnTriggerEnter(Collider& other) {
  Object& ball = other.object();
  if (once || !ball.CompareTag("Ball") || ball.destroying()) return;
  if (isNegative) {
    negativeCount += 1;
    if (negativeCount <= kSwallowed) {
      Destroy(&ball);
    } else {
      once = true;
    }
    ShowLabel();
    return;
  }
  TotalBalls = ballInParent ? ballInParent->childCount() * multi : 0;
  StartRoutine(Create());
  once = true;
}

Routine MultiCators::Create() {
  // Sixty balls a second at any frame rate: a slow frame makes the ones it owes at once, so the
  // stream a gate pours (and what the gates below it count) keeps its pace.
  constexpr float kEvery = 1.0f / 60;
  const float start = Time::time();
  for (int i = 0; i < TotalBalls; ++i) {
    while (i > 0 && Time::time() - start < i * kEvery - 1e-4f) co_await Wait(0.005);
    if (!ballPrefab.asset || !ballInParent) co_return;
    // The live-ball cap: a gate stops creating once the level holds as many as it may.
    RotateController* maze = RotateController::instance.get();
    if (maze && maze->maxLiveBalls > 0 && maze->LiveBalls() >= maze->maxLiveBalls) co_return;
    Object* made = Instantiate(*ballPrefab.asset, &transform());
    if (!made) co_return;
    made->transform().SetLocalPosition({Random::Range(-0.3f, 0.3f), 0, 0});
    made->transform().SetParent(ballInParent.get(), true);
  }
}

AMPERE_COMPONENT(MultiCators);

}  // namespace ampere::game
