#include "game/phone_levels/goal_pass.h"

#include <algorithm>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/required_refs.h"

namespace ampere::game {

Ref<GoalPass> GoalPass::instance;

void GoalPass::Visit(Fields& f) {
  f("goal", goal)("player", player)("camera", camera)("offset", offset)("hold", hold)("glide", glide);
  RequireRef(f, "goal", goal);
  RequireRef(f, "player", player);
}

void GoalPass::Awake() {
  if (!instance) instance = this;
}

void GoalPass::Start() {
  if (!camera)
    if (Camera* main = Camera::main()) camera = &main->transform();
  UIManager* ui = UIManager::instance.get();
  bool retry = ui && ui->GetEventValue() == "Retry";
  running_ = camera && goal && player && !retry;
}

bool GoalPass::HoldsPress() {
  GoalPass* pass = instance.get();
  return pass && pass->isActiveAndEnabled() && (pass->running_ || pass->swallowing_);
}

void GoalPass::Update() {
  Input& input = Input::Current();
  if (swallowing_ && (input.GetMouseButtonUp(0) || !input.GetMouseButton(0))) swallowing_ = false;
  if (!running_) return;
  UIManager* ui = UIManager::instance.get();
  if (ui && ui->startgame) return Finish();  // play began some other way: never fight it
  // A press on the HUD's buttons is theirs, as it is at the level's start.
  if (!input.GetMouseButtonDown(0)) return;
  if (EventSystem* events = EventSystem::current(); events && events->IsPointerOverControl()) return;
  swallowing_ = !input.GetMouseButtonUp(0);
  Finish();
}

void GoalPass::LateUpdate() {
  if (!running_) return;
  Transform& cam = *camera;
  // A follow or a rig that puts the camera back every frame says where play wants it; without
  // one, the place it had before the pass moved it.
  if (!placed_ || cam.position() != written_) home_ = cam.position();
  time_ += Time::deltaTime();
  if (time_ >= hold + glide) return Finish();
  // As far from the goal as play stands from the player, with the goal in the middle of the screen.
  Vec3 atGoal = home_ + (goal->position() - player->position());
  Vec3 rel = goal->position() - atGoal, right = cam.right(), up = cam.up();
  atGoal += right * glm::dot(rel, right) + up * glm::dot(rel, up) + offset;
  float t = std::clamp((time_ - hold) / std::max(glide, 1e-3f), 0.0f, 1.0f);
  t = t * t * (3 - 2 * t);
  written_ = atGoal + (home_ - atGoal) * t;
  cam.SetPosition(written_);
  placed_ = true;
}

void GoalPass::Skip() {
  if (running_) Finish();
}

void GoalPass::Finish() {
  running_ = false;
  if (camera && placed_) camera->SetPosition(home_);
}

AMPERE_COMPONENT(GoalPass);

}  // namespace ampere::game
