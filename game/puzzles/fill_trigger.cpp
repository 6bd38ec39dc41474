#include "game/puzzles/fill_trigger.h"

#include <algorithm>
#include <cmath>

#include "game/flow/ui_manager.h"
#include "game/phone_levels/player.h"
#include "game/puzzles/ball_zones.h"
#include "game/puzzles/maze_ball_script.h"
#include "game/puzzles/pull_the_pin.h"
#include "game/puzzles/rotate_controller.h"
#include "platform/tween.h"

namespace ampere::game {

namespace {
// The basket shows its fill colour on the fill mesh's second material, the first being the glass.
Material* FillMaterial(MeshRenderer* mesh) {
  if (!mesh) return nullptr;
  return mesh->materialCount() > 1 ? &mesh->material(1) : &mesh->material();
}
void TintFill(FillTrigger& self, MeshRenderer* mesh, Color to, float duration, float delay = 0) {
  if (!FillMaterial(mesh)) return;
  // The tween runs on after this call, so it keeps a Ref and checks it at each read and write in
  // case the mesh has gone.
  Ref<MeshRenderer> target = mesh;
  tween::To(
      self, [target] { return target ? FillMaterial(target.get())->color : Color::White(); },
      [target](Color c) {
        if (target) FillMaterial(target.get())->color = c;
      },
      to, duration)
      .SetDelay(delay);
}
// The ball count, the motion scan and the reach test share this rule, so they agree on which balls
// still matter.
bool InPlay(const Transform& t) {
  const Object& o = t.object();
  return !o.destroying() && o.activeInHierarchy() && o.name() != "InBacket";
}
}  // namespace

void FillTrigger::Visit(Fields& f) {
  f("count", count)("addcount", addcount)("chargeScale", chargeScale)("isWin", isWin)("pop", pop);
  f("colors", colors)("fillmesh", fillmesh)("ballParent", ballParent)("totalBalls", totalBalls);
  f("downAnim", downAnim)("Popaudio", Popaudio)("timer", timer)("syringeSound", syringeSound);
  f("BallFallAudio", BallFallAudio)("collectparent", collectparent)("settleSeconds", settleSeconds);
  f("crawlSeconds", crawlSeconds);
  f("sinkSeconds", sinkSeconds);
}

void FillTrigger::Describe(TypeBuilder<FillTrigger>& t) {
  t.Op("Win", &FillTrigger::Win)
      .Op("PlayPop", &FillTrigger::PlayPop)
      .Op("CheckFail", &FillTrigger::CheckFail);
}

void FillTrigger::Start() {
  if (World* w = object().world()) mS = w->FindObjectOfType<MazeSpaceTrigger>();
  sound = object().GetComponent<AudioSource>();
  collectAudio.clear();
  if (collectparent) collectAudio = collectparent->object().GetComponentsInChildren<AudioSource>(true);
}

int FillTrigger::BallsInPlay() const {
  int n = 0;
  if (ballParent)
    for (Transform* c : ballParent->children()) n += InPlay(*c);
  Transform* out = mS ? mS->ballsOutParent.get() : nullptr;
  // Both parents may be the same transform; without this test its three balls would count as six.
  if (out && out != ballParent.get())
    for (Transform* c : out->children()) n += InPlay(*c);
  return n;
}

void FillTrigger::CheckFail() {
  // A basket that is already full cannot fail here, even with no balls left.
  if (BallsInPlay() <= 0 && count > addcount) Fail();
}

void FillTrigger::Fail() {
  if (failed_ || isWin) return;
  failed_ = true;  // one fail request per level, however many balls report it
  if (UIManager::instance) UIManager::instance->fail(1);
}

bool FillTrigger::PlayerCanStillAct() const {
  World* w = object().world();
  if (!w) return false;
  for (PullThePin* pin : w->FindObjectsOfType<PullThePin>())
    if (!pin->isDone) return true;
  // A maze in the finger's hands can still pour out what it holds; balls outside its inner
  // space (gates put theirs under the same parent) are beyond the finger's reach.
  if (!RotateController::instance || !ballParent) return false;
  // Without a collider for the inner space, any ball in play under ballParent counts as within
  // reach.
  Collider* space = mS ? mS->object().GetComponent<Collider>() : nullptr;
  for (Transform* c : ballParent->children()) {
    if (!InPlay(*c)) continue;
    Vec3 p = c->position();
    if (!space || glm::length(space->ClosestPoint(p) - p) < 1e-3f) return true;
  }
  return false;
}

void FillTrigger::Update() {
  if (isWin) return;
  float r = count > 0 ? addcount / count : 0;
  if (chargeScale) {
    Vec3 s = chargeScale->localScale();
    chargeScale->SetLocalScale({s.x, r, s.z});
  }
  if (downAnim) downAnim->SetFloat("value", r);
  if (isPause) {
    if (timer <= 0) {
      isPause = false;
      if (sound) sound->Pause();
    } else {
      timer -= Time::deltaTime();
    }
  }
  // Nothing moving and nothing left to do: the level ends instead of waiting forever. A ball
  // rolling slowly along a level shelf (a jar left lying on its side) never stops: crawling
  // gets a longer, but still bounded, wait.
  bool moving = BallsMoving();
  if (PlayerCanStillAct()) {
    still_ = crawl_ = 0;
    return;
  }
  float dt = Time::deltaTime();
  still_ = moving ? 0 : still_ + dt;
  crawl_ = windowBusy_ ? 0 : crawl_ + dt;
  if (still_ >= settleSeconds || crawl_ >= crawlSeconds) Fail();
}

bool FillTrigger::BallsMoving() {
  std::vector<Transform*> balls;
  bool fast = false;
  auto scan = [&](Transform* parent) {
    if (!parent) return;
    for (Transform* c : parent->children()) {
      if (!InPlay(*c)) continue;
      Rigidbody* rb = c->object().GetComponent<Rigidbody>();
      if (!rb || rb->isKinematic()) continue;
      balls.push_back(c);
      if (glm::length(rb->velocity()) > kFastSpeed) fast = true;
    }
  };
  scan(ballParent.get());
  scan(mS ? mS->ballsOutParent.get() : nullptr);
  if ((window_ += Time::deltaTime()) >= kStillWindow) {
    window_ = 0;
    windowMoved_ = windowBusy_ = false;
    for (Transform* b : balls) {
      auto was =
          std::find_if(samples_.begin(), samples_.end(), [&](const Sample& s) { return s.ball.get() == b; });
      float went = was == samples_.end() ? kCrawlStep + 1 : glm::length(b->position() - was->at);
      windowMoved_ = windowMoved_ || went > kStillStep;
      windowBusy_ = windowBusy_ || went > kCrawlStep;
    }
    samples_.clear();
    for (Transform* b : balls) samples_.push_back({Ref<Transform>(b), b->position()});
  }
  windowBusy_ = windowBusy_ || fast;
  return fast || windowMoved_;
}

void FillTrigger::Burst() {
  if (isPause) return;
  timer = 0.2f;
  isPause = true;
  if (totalBalls != 0 && sound) sound->Play();
}

void FillTrigger::CollectAudio() {
  if (collectAudio.empty()) return;
  // Steps through the sources in turn, 0, 1, 2, 0 for three of them; the clamp keeps a public
  // audioNo set out of range from indexing past the list.
  audioNo = std::clamp(audioNo, 0, static_cast<int>(collectAudio.size()) - 1);
  if (AudioSource* a = collectAudio[audioNo]) a->Play();
  audioNo = audioNo + 1 >= static_cast<int>(collectAudio.size()) ? 0 : audioNo + 1;
}

void FillTrigger::OnTriggerEnter(Collider& other) {
  Object& o = other.object();
  // A lost level stays lost: balls that fall in after the fail request (an explosion throws
  // them about) no longer charge the phone.
  bool lost = failed_ || (UIManager::instance && UIManager::instance->callFail);
  if (!isWin && !lost && o.CompareTag("Ball") && o.name() != "InBacket") {
    o.SetName("InBacket");
    other.SetIsTrigger(true);
    SinkIn(o);
    if (mazeBallScript* ball = o.GetComponent<mazeBallScript>()) {
      if (ball->startColor) {
        Burst();
        if (count > addcount) {
          totalBalls -= 1;
          addcount += 1;
          int i = static_cast<int>(std::floor(std::min(addcount / count * 10.0f, 10.0f)));
          colorStep_ = i;
          if (i < static_cast<int>(colors.size())) TintFill(*this, fillmesh.get(), colors[i], 0.1f);
          // Full: the charge goes into the phone now, not on a ball that may never come.
          if (addcount >= count) Drain();
        } else {
          Drain();
        }
      }
      CheckFail();
    }
  }
  if (o.CompareTag("Enemy")) {
    if (Transform* child = o.transform().GetChild(0)) {
      child->object().SetActive(true);
      child->SetParent(nullptr, true);
    }
    Destroy(&o);
  }
}

void FillTrigger::SinkIn(Object& ball) {
  if (Rigidbody* rb = ball.GetComponent<Rigidbody>()) {
    rb->SetVelocity({});
    rb->SetIsKinematic(true);  // the tween moves it now; it pushes nothing on its way down
  }
  Transform& t = ball.transform();
  Vec3 at = t.position();
  Vec3 to = at;
  // Down to just over the basket's floor, kept between its walls: the inside of its trigger box.
  if (auto* box = object().GetComponent<BoxCollider>()) {
    Vec3 c = transform().TransformPoint(box->center());
    Vec3 half = box->size() * 0.5f;
    auto* sphere = ball.GetComponent<SphereCollider>();
    float margin = (sphere ? sphere->radius() : 0.5f) * t.lossyScale().x;
    to.x = std::clamp(at.x, c.x - half.x + margin, c.x + half.x - margin);
    to.y = std::min(at.y, c.y - half.y + margin);
  }
  tween::Move(t, to, sinkSeconds).SetEase(Ease::InQuad);
  Ref<Object> gone = &ball;
  tween::Scale(t, 0.0f, sinkSeconds).SetEase(Ease::InQuad).OnComplete([gone] {
    if (gone && !gone->destroying()) Destroy(gone.get());
  });
}

// The bar is set full, waits 0.5 s and shrinks to 0.1 over 1 s, with PlayPop at the end. Win comes
// at 0.5 s, as the shrinking starts.
void FillTrigger::Drain() {
  if (isWin) return;
  isPause = false;
  // Update stops working once isWin is set, so its timer would never pause this sound.
  if (sound) sound->Pause();
  isWin = true;
  addcount = count;
  if (chargeScale) {
    Vec3 full = chargeScale->localScale();
    chargeScale->SetLocalScale({full.x, 1, full.z});  // shown full, then drained
    Ref<FillTrigger> self = this;
    tween::ScaleY(*chargeScale, 0.1f, 1).SetDelay(0.5f).OnComplete([self] {
      if (self) self->PlayPop();
    });
  }
  TintFill(*this, fillmesh.get(), Color{1, 0, 0, 1}, 1, 0.5f);
  if (syringeSound) syringeSound->Play();
  Invoke("Win", 0.5f);
  if (mS && mS->ballsOutParent) {
    // A copy of the list, so that destroying balls cannot disturb the loop.
    std::vector<Transform*> outside = mS->ballsOutParent->children();
    for (Transform* t : outside) {
      if (auto* ball = t->object().GetComponent<mazeBallScript>()) ball->PlayeEffect();
      Destroy(&t->object());
    }
  }
}

void FillTrigger::Win() {
  if (Player::instance) Player::instance->ConnectedToChargerPoint();
}

void FillTrigger::PlayPop() {
  if (pop) pop->Play();
  if (Popaudio) Popaudio->Play();
}

AMPERE_COMPONENT(FillTrigger);

}  // namespace ampere::game
