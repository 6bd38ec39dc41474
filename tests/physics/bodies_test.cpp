// Rigid bodies: force modes, explosion direction and fall-off, kinematic switching and release, per-axis
// freezing, moves within a step, and determinism.
#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

Rigidbody* FreeBody(World& w, const std::string& name, Vec3 at, float mass = 1) {
  Object* o = Make(w, name, at);
  Box(o, {1, 1, 1});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  return rb;
}

TEST(Bodies, ForceModesChangeVelocityAsNamed) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step for 10 units along x on mass 2
  } cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f},
               {ForceMode::Impulse, 10.0f / 2},
               {ForceMode::VelocityChange, 10.0f}};
  for (auto& c : cases) {
    TestWorld tw;
    Rigidbody* rb = FreeBody(tw.world(), "Body", {0, 0, 0}, 2);
    Steps(tw, 1);
    rb->AddForce({10, 0, 0}, c.mode);
    Steps(tw, 1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4) << static_cast<int>(c.mode);
    Steps(tw, 1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4) << "applied once";
    rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    Steps(tw, 1);
    EXPECT_NEAR(rb->angularVelocity().y, 3, 1e-4);
  }
}

// Pushed away from the centre through the closest point, linearly weaker with distance,
// nothing beyond the radius.
TEST(Bodies, ExplosionDirectionAndFallOff) {
  TestWorld tw;
  World& w = tw.world();
  Vec3 centre{0, 0, 0};
  // Unit boxes: the closest faces are 0.5 nearer than their centres.
  Rigidbody* near = FreeBody(w, "Near", {0, 0, 3.5f});         // closest point 3 away
  Rigidbody* far = FreeBody(w, "Far", {-7.5f, 0, 0});          // 7 away
  Rigidbody* outside = FreeBody(w, "Outside", {0, 10.5f, 0});  // 10 away, radius 10
  Rigidbody* onTop = FreeBody(w, "OnTop", {0, 0.2f, 0});       // centre inside it
  Steps(tw, 1);
  for (auto* rb : {near, far, outside, onTop}) rb->AddExplosionForce(500, centre, 10);
  Steps(tw, 1);
  float full = 500 * 0.02f;  // force over one step on mass 1
  EXPECT_NEAR(near->velocity().z, full * (1 - 3.0f / 10), 0.05);
  EXPECT_NEAR(near->velocity().x, 0, 1e-3);
  EXPECT_NEAR(far->velocity().x, -full * (1 - 7.0f / 10), 0.05);
  EXPECT_EQ(outside->velocity(), Vec3(0, 0, 0));
  EXPECT_GT(onTop->velocity().y, full * 0.9f) << "from inside: full strength, away from the centre of mass";
}

// The values the levels use throw a 1 kg phone-sized body off the floor, not to the moon.
TEST(Bodies, LevelExplosionsThrowPlausibly) {
  struct Case {
    float strength, radius;
  } cases[] = {{50, 50}, {500, 500}, {850, 850}};
  for (auto& c : cases) {
    TestWorld tw;
    Object* floor = Make(tw.world(), "Floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    Object* phone = Make(tw.world(), "Phone", {1, 0.05f, 0});
    Box(phone, {0.4f, 0.1f, 0.8f});
    auto* rb = phone->AddComponent<Rigidbody>();
    Steps(tw, 5);
    rb->AddExplosionForce(c.strength, {0, 1, 0}, c.radius);
    Steps(tw, 1);
    float speed = glm::length(rb->velocity());
    EXPECT_GT(speed, 0.2f) << c.strength;
    EXPECT_LT(speed, c.strength * 0.02f * 1.01f) << c.strength;
    EXPECT_GT(rb->velocity().x, 0) << "away from the centre";
    EXPECT_LT(rb->velocity().y, 0.5f) << "the centre is above: pushed down and out";
  }
}

TEST(Bodies, KinematicSwitchingStopsAndReleases) {
  TestWorld tw;
  World& w = tw.world();
  Object* o = Make(w, "Body", {0, 10, 0});
  Box(o, {1, 1, 1});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Steps(tw, 20);
  EXPECT_EQ(o->transform().position().y, 10) << "kinematic bodies ignore gravity";
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  Steps(tw, 1);
  EXPECT_EQ(o->transform().position().y, 10) << "and forces";

  rb->SetIsKinematic(false);
  Steps(tw, 20);
  float fallen = o->transform().position().y;
  EXPECT_LT(fallen, 9.5f);
  EXPECT_LT(rb->velocity().y, -3);

  rb->SetIsKinematic(true);
  Steps(tw, 10);
  EXPECT_NEAR(o->transform().position().y, fallen, 1e-4) << "stops where it was";
  EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-4);

  // A kinematic body follows its transform and pushes what is in the way.
  Object* ball = Make(w, "Ball", {2, 10, 0});
  Ball(ball, 0.5f);
  ball->AddComponent<Rigidbody>()->SetUseGravity(false);
  o->transform().SetPosition({0, 10, 0});
  for (int i = 0; i < 30; ++i) {
    o->GetComponent<Rigidbody>()->MovePosition(o->transform().position() + Vec3{0.1f, 0, 0});
    Steps(tw, 1);
  }
  EXPECT_NEAR(o->transform().position().x, 3, 1e-3);
  EXPECT_GT(ball->transform().position().x, 3.4f) << "pushed ahead of the moving block";
}

// A body released with a throw: the velocity given in the frame it turns dynamic is kept,
// whichever call comes first, and a query between the two does not lose it.
TEST(Bodies, ReleasedBodyKeepsTheVelocityGivenThatFrame) {
  enum class Order { KindFirst, VelocityFirst, VelocityQueryKind };
  for (Order order : {Order::KindFirst, Order::VelocityFirst, Order::VelocityQueryKind}) {
    TestWorld tw;
    Rigidbody* rb = FreeBody(tw.world(), "Body", {0, 0, 0});
    rb->SetIsKinematic(true);
    Steps(tw, 2);
    auto give = [rb] {
      rb->SetVelocity({3, 0, 0});
      rb->SetAngularVelocity({0, 2, 0});
    };
    if (order == Order::KindFirst) rb->SetIsKinematic(false);
    give();
    if (order == Order::VelocityQueryKind) Physics::Raycast({0, 5, 0}, {0, -1, 0});
    if (order != Order::KindFirst) rb->SetIsKinematic(false);
    Steps(tw, 10);
    int o = static_cast<int>(order);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-3) << o;
    EXPECT_NEAR(rb->angularVelocity().y, 2, 1e-3) << o;
    EXPECT_GT(rb->transform().position().x, 0.4f) << o;
  }
}

TEST(Bodies, ConstraintsFreezeAxesUntilCleared) {
  TestWorld tw;
  World& w = tw.world();
  Object* floor = Make(w, "Floor", {0, -0.5f, 0});
  Box(floor, {20, 1, 20});
  Object* o = Make(w, "Body", {0, 2, 0});
  o->transform().SetEulerAngles({0, 30, 0});
  Box(o, {1, 1, 1});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  Quat start = o->transform().rotation();
  for (int i = 0; i < 60; ++i) {
    rb->AddForceAtPosition({20, 0, 5}, o->transform().position() + Vec3{0, 0.5f, 0.5f});
    Steps(tw, 1);
  }
  EXPECT_EQ(o->transform().position().x, 0);
  EXPECT_GT(o->transform().position().z, 0.5f) << "z stays free";
  EXPECT_LT(o->transform().position().y, 1) << "y stays free: it fell to the floor";
  EXPECT_NEAR(math::Angle(o->transform().rotation(), start), 0, 0.01);

  rb->ClearConstraints();
  rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
  Steps(tw, 10);
  EXPECT_GT(o->transform().position().x, 0.3f);

  // Freezing a moving axis stops it there.
  rb->SetConstraints(RigidbodyConstraints::FreezePositionX);
  EXPECT_EQ(rb->velocity().x, 0);
  float x = o->transform().position().x;
  Steps(tw, 10);
  EXPECT_EQ(o->transform().position().x, x);
}

TEST(Bodies, SleepsAtRestAndWakes) {
  TestWorld tw;
  World& w = tw.world();
  Object* floor = Make(w, "Floor", {0, -0.5f, 0});
  Box(floor, {20, 1, 20});
  Object* o = Make(w, "Box", {0, 0.6f, 0});
  Box(o, {1, 1, 1});
  auto* rb = o->AddComponent<Rigidbody>();
  Steps(tw, 200);
  EXPECT_TRUE(rb->IsSleeping());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
  rb->SetVelocity({0, 3, 0});
  Steps(tw, 5);
  EXPECT_GT(o->transform().position().y, 0.7f);
}

// A moved transform moves its body, and parenting under a moving object keeps the body there.
TEST(Bodies, TransformAndBodyStayInSync) {
  TestWorld tw;
  World& w = tw.world();
  Object* carrier = Make(w, "Carrier", {0, 0, 0});
  Object* o = Make(w, "Body", {0, 0, 0});
  Box(o, {1, 1, 1});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Steps(tw, 1);
  o->transform().SetParent(&carrier->transform());
  carrier->transform().SetPosition({5, 0, 0});
  EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  Steps(tw, 1);
  EXPECT_NEAR(rb->position().x, 5, 1e-5);
}

// Same scene, same steps: the same poses to the last bit.
TEST(Bodies, Deterministic) {
  auto run = [] {
    TestWorld tw;
    World& w = tw.world();
    Object* floor = Make(w, "Floor", {0, -0.5f, 0});
    Box(floor, {6, 1, 6});
    std::vector<Object*> balls;
    for (int i = 0; i < 40; ++i) {
      Object* b = Make(w, "Ball", {(i % 5) * 0.3f - 0.6f, 1 + i * 0.2f, (i % 3) * 0.2f});
      Ball(b, 0.25f);
      b->AddComponent<Rigidbody>();
      balls.push_back(b);
    }
    Steps(tw, 150);
    std::vector<float> out;
    for (auto* b : balls) {
      Vec3 p = b->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// A body asleep on static geometry wakes when that geometry moves away (a turned maze).
TEST(Bodies, MovingStaticGeometryWakesSleepers) {
  TestWorld tw;
  World& w = tw.world();
  Object* shelf = Make(w, "Shelf", {0, -0.5f, 0});
  Box(shelf, {4, 1, 4});
  Object* o = Make(w, "Box", {0, 0.5f, 0});
  Box(o, {1, 1, 1});
  auto* rb = o->AddComponent<Rigidbody>();
  Steps(tw, 200);
  ASSERT_TRUE(rb->IsSleeping());
  shelf->transform().SetEulerAngles({0, 0, 40});
  Steps(tw, 100);
  EXPECT_LT(o->transform().position().y, -1) << "slid off";
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// A sliding piece moved every physics step bumps into a resting (kinematic) piece: the bump is
// reported and the piece does not pass through.
class Slider : public Behaviour {
 public:
  Rigidbody* rb = nullptr;
  bool moving = true;
  int bumps = 0;
  void FixedUpdate() override {
    if (moving) rb->MovePosition(rb->position() + Vec3{7, 0, 0} * Time::fixedDeltaTime());
  }
  void OnCollisionEnter(const Collision& c) override {
    if (!c.gameObject().CompareTag("block")) return;
    ++bumps;
    moving = false;
    rb->Stop();
  }
};

TEST(Bodies, MovedEveryStepStopsAtTheBlockItHits) {
  TestWorld tw;
  World& w = tw.world();
  Object* board = Make(w, "Board", {0, -0.5f, 0});
  Box(board, {20, 1, 20});
  Object* piece = Make(w, "Piece", {0, 0.5f, 0});
  Box(piece, {1, 1, 1});
  auto* slider = piece->AddComponent<Slider>();
  slider->rb = piece->AddComponent<Rigidbody>();
  slider->rb->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
  Object* block = Make(w, "Block", {3, 0.5f, 0});
  block->SetTag("block");
  Box(block, {1, 1, 1});
  block->AddComponent<Rigidbody>()->SetIsKinematic(true);
  tw.StepSeconds(1);
  EXPECT_EQ(slider->bumps, 1);
  EXPECT_FALSE(slider->moving);
  float x = piece->transform().position().x;
  EXPECT_GT(x, 1.6f) << "stopped against the block";
  EXPECT_LT(x, 2.05f) << "not through it";
  EXPECT_EQ(block->transform().position().x, 3) << "a kinematic piece is not pushed";

  // Turning a body within a step.
  slider->rb->ClearConstraints();
  slider->rb->SetIsKinematic(true);
  slider->rb->MoveRotation(math::Euler(0, 90, 0));
  tw.StepSeconds(0.1);
  EXPECT_NEAR(math::Angle(piece->transform().rotation(), math::Euler(0, 90, 0)), 0, 0.01);
}

}  // namespace
}  // namespace ampere::testing

namespace ampere::testing {
namespace {

// A body turns about its colliders' centre of mass: a push through that point does not spin it.
TEST(Bodies, CentreOfMassFollowsTheColliders) {
  TestWorld tw;
  World& w = tw.world();
  Object* o = Make(w, "Body", {0, 0, 0});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(0);
  Object* a = Make(w, "A", {1, 0, 0}, &o->transform());
  Ball(a, 0.5f);
  Object* b = Make(w, "B", {3, 0, 0}, &o->transform());
  Ball(b, 0.5f);
  Steps(tw, 1);
  rb->AddForceAtPosition({0, 5, 0}, {2, 0, 0}, ForceMode::Impulse);
  Steps(tw, 10);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-4);
  EXPECT_NEAR(rb->velocity().y, 5, 1e-3);
  EXPECT_NEAR(o->transform().position().x, 0, 1e-4) << "the object keeps its own origin";
  EXPECT_NEAR(b->transform().position().y, a->transform().position().y, 1e-4);

  rb->AddForceAtPosition({0, 5, 0}, b->transform().position(), ForceMode::Impulse);
  Steps(tw, 1);
  EXPECT_GT(rb->angularVelocity().z, 0.5f) << "off the centre it spins";
}

}  // namespace
}  // namespace ampere::testing
