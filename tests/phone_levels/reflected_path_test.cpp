/*
 * Checks how a cast line bounces round a walled board and when it counts as reaching the charger,
 * then how the aim that steers it is limited. The casting cases build the same small scene from a
 * yaw and a limit on points, let it settle for two frames, and read the results from the line
 * renderer and the caster's own fields. Some rebuild the path directly, while the release case
 * goes through a touch going down and up. The aiming cases need no board: a lone mover is turned
 * by hand or by a drag.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "game/phone_levels/movement.h"
#include "game/phone_levels/racast_reflect.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

// A walled box 8 wide and 12 deep on the board's plane, a charger at the top, an obstacle on the
// left, and a caster at the bottom whose yaw each case sets.
std::string Board(float yaw, int maxPoints) {
  // The walls are 0.2 thick, so a ray meets their inner faces at x = ±3.9 and z = ±5.9, not at the
  // positions given here. The expected end points below depend on that.
  return R"({ "name": "Board", "objects": [
    { "name": "Top", "tag": "Wall", "position": [0, -4.4, 6], "scale": [8, 1, 0.2], "components": [{ "type": "BoxCollider" }] },
    { "name": "Left", "tag": "Wall", "position": [-4, -4.4, 0], "scale": [0.2, 1, 12], "components": [{ "type": "BoxCollider" }] },
    { "name": "Right", "tag": "Wall", "position": [4, -4.4, 0], "scale": [0.2, 1, 12], "components": [{ "type": "BoxCollider" }] },
    { "name": "Bottom", "tag": "Wall", "position": [0, -4.4, -6], "scale": [8, 1, 0.2], "components": [{ "type": "BoxCollider" }] },
    { "name": "Charger", "tag": "ChargerPin", "position": [2, -4.4, 5], "components": [{ "type": "BoxCollider", "isTrigger": true }] },
    { "name": "Rock", "tag": "Obstacle", "position": [-2, -4.4, 0], "components": [{ "type": "BoxCollider" }] },
    { "name": "Caster", "position": [0, -4.4, -5], "rotation": [0, )" +
         std::to_string(yaw) + R"(, 0], "components": [
      { "type": "LineRenderer", "enabled": false, "startWidth": 0.2, "endWidth": 0.2 },
      { "type": "RacastReflect", "line": "Caster", "chargerPin": "Charger", "pathCorrectColor": "#00FF00",
        "pathCorrectWidth": 1.5, "maxPoints": )" +
         std::to_string(maxPoints) + R"( } ] } ] })";
}

TEST(ReflectedPath, PointsColourAndVerdictOfACast) {
  struct Case {
    const char* name;
    float yaw;
    // Limits the casts: 1 allows a single segment, so the line has two points, and 2 allows one
    // bounce, so it has three.
    int maxPoints;
    int linePoints;  // start points + the last hit
    bool correct;
    Vec3 last;  // the line's last point (x, z checked)
  };
  // atan(2 / 10) = 11.31 degrees aims straight at the charger's centre.
  const Case cases[] = {
      {"straight at the charger", 11.31f, 4, 2, true, {2, -4.4f, 4.5f}},
      {"straight at the top wall", 0, 2, 3, false, {0, -4.4f, -5.9f}},  // bounces back down
      {"off the right wall into the charger", 30, 4, 3, true, {2.31f, -4.4f, 4.5f}},
      // The phone travels the drawn line only: stopping on the wall, it would never reach the charger.
      {"the charger only on the cast past the limit", 30, 1, 2, false, {3.9f, -4.4f, 1.75f}},
      {"into the obstacle", -21.8f, 4, 2, false, {-1.8f, -4.4f, -0.5f}},
  };
  // The expected points are plain trigonometry. At 30 degrees the ray covers 3.9 in x and 3.9 /
  // tan 30 = 6.75 in z, meeting the right wall at z = 1.75. The 2.75 left to the charger's face at
  // z = 4.5 brings it back 1.59 in x, to 2.31.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(Board(c.yaw, c.maxPoints)));
    w.StepFrames(2);
    auto* cast = w.Get<RacastReflect>("Caster");
    auto* line = w.Get<LineRenderer>("Caster");
    cast->RebuildPath();
    EXPECT_EQ(line->positionCount(), c.linePoints);
    // linePositions holds only the start of each segment; the line itself has the last hit as one
    // more point.
    EXPECT_EQ(static_cast<int>(cast->linePositions.size()), c.linePoints - 1);
    EXPECT_EQ(cast->isWayCorrect, c.correct);
    Color want = c.correct ? Color{0, 1, 0, 1} : Color::White();
    EXPECT_EQ(line->material().color, want);
    // pathCorrectWidth multiplies the scene's width: 0.2 * 1.5 = 0.3.
    EXPECT_FLOAT_EQ(line->startWidth, c.correct ? 0.3f : 0.2f) << "a hit is wider, not only greener";
    EXPECT_FLOAT_EQ(line->endWidth, line->startWidth);
    Vec3 last = line->GetPosition(line->positionCount() - 1);
    EXPECT_FLOAT_EQ(last.y, -4.4f) << "the path lies on the board";
    EXPECT_NEAR(last.z, c.last.z, 0.15f);
    EXPECT_NEAR(last.x, c.last.x, 0.15f);
  }
}

TEST(ReflectedPath, TheWidthFollowsTheVerdictBackAndForth) {
  testing::TestWorld w;
  ASSERT_TRUE(w.OpenScene(Board(0, 4)));
  w.StepFrames(2);
  auto* cast = w.Get<RacastReflect>("Caster");
  auto* line = w.Get<LineRenderer>("Caster");
  Object* caster = w.Find("Caster");
  // Two correct casts in a row show that the factor applies to the original width; applied to the
  // current one, the second would give 0.45.
  for (float yaw : {11.31f, 0.0f, 11.31f, 11.31f, 0.0f}) {
    caster->transform().SetEulerAngles({0, yaw, 0});
    cast->RebuildPath();
    EXPECT_FLOAT_EQ(line->startWidth, cast->isWayCorrect ? 0.3f : 0.2f) << yaw;
  }
}

TEST(ReflectedPath, AReleasedWrongShotDisarmsTheCharger) {
  for (bool aimed : {true, false}) {
    SCOPED_TRACE(aimed ? "at the charger" : "at the wall");
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(Board(aimed ? 11.31f : 0, 4)));
    w.StepFrames(2);
    w.Down(540, 1500);
    w.StepFrames(1);
    EXPECT_TRUE(w.Get<LineRenderer>("Caster")->enabled()) << "the line shows while held";
    w.Up();
    w.StepFrames(1);
    EXPECT_FALSE(w.Get<LineRenderer>("Caster")->enabled());
    EXPECT_TRUE(w.Get<RacastReflect>("Caster")->isReleased);
    // The charger's collider stays enabled only after a correct shot, so a wrong one cannot set it
    // off later.
    EXPECT_EQ(w.Find("Charger")->GetComponent<Collider>()->enabled(), aimed);
  }
}

TEST(ReflectedPath, AimStopsAtSixtyFiveDegrees) {
  struct Case {
    float yaw, clamped;
  };
  // Angles are read as signed before the limit applies: 190 is -170 and stops at -65, while 300 is
  // -60 and is kept.
  const Case cases[] = {{30, 30}, {64.9f, 64.9f}, {100, 65}, {-100, -65}, {190, -65}, {300, -60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(
        R"({ "name": "M", "objects": [ { "name": "Mover", "components": [{ "type": "Movement" }] } ] })"));
    auto* m = w.Get<Movement>("Mover");
    m->transform().SetEulerAngles({0, c.yaw, 0});
    m->ClampedAngle();
    EXPECT_NEAR(m->y_angle, c.clamped, 1e-3f);
    // The transform must turn as well as the stored angle, since forward.x is the sine of the yaw.
    EXPECT_NEAR(m->transform().forward().x, std::sin(glm::radians(c.clamped)), 1e-4f);
  }
}

TEST(ReflectedPath, DragTurnsTheAimAtTouchSpeed) {
  testing::TestWorld w;
  ASSERT_TRUE(w.OpenScene(
      R"({ "name": "M", "objects": [ { "name": "Mover", "components": [{ "type": "Movement" }] } ] })"));
  auto* m = w.Get<Movement>("Mover");
  w.Down(500, 1500);
  w.StepFrames(1);
  // Read after the touch has been down for a frame, so the difference holds the move alone.
  float before = m->y_angle;
  w.Move(600, 1500);
  w.StepFrames(1);
  // 100 pixels, as radians, at 450 degrees per second over one frame.
  EXPECT_NEAR(m->y_angle - before, 100 * 0.017453292f * 450 * Time::deltaTime(), 1e-3f);
  // At 60 frames a second these 4400 pixels come to about 576 degrees. Wrapped first, that would
  // be -144 and end at -65, on the wrong side.
  w.Move(5000, 1500);
  w.StepFrames(1);
  EXPECT_FLOAT_EQ(m->y_angle, 65) << "a flick far past the limit stops there, without wrapping round";
}

}  // namespace
}  // namespace ampere::game
