// Pointer events on colliders through the main camera: press, drag every held frame, release,
// and leaving the collider.
#include "engine/render/camera.h"
#include "tests/physics/physics_fixture.h"

namespace ampere::testing {
namespace {

TEST(Pointer, PressDragReleaseAndExit) {
  TestWorld tw;
  World& w = tw.world();
  Object* co = Make(w, "Main Camera", {0, 0, -10});
  co->SetTag("MainCamera");
  co->AddComponent<Camera>();
  std::vector<std::string> log;
  Object* pin = Make(w, "Pin", {0, 0, 0});
  Box(pin, {2, 2, 2});
  Record(pin, log);
  Object* body = Make(w, "Body", {5, 0, 0});  // a child collider reports to its body's object
  body->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Object* part = Make(w, "Part", {5, 0, 0}, &body->transform());
  Box(part, {1, 1, 1});
  Record(body, log);
  tw.StepFrames(1);

  // Script coordinates: origin top left; the screen centre looks at the pin.
  tw.Down(540, 960);
  tw.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Pin:MouseEnter", "Pin:MouseDown"}));
  log.clear();
  tw.StepFrames(3);
  EXPECT_EQ(Count(log, "Pin:MouseDrag"), 3);
  tw.Move(20, 20);  // off the pin, still held: drags go on, the pointer has left
  tw.StepFrames(1);
  EXPECT_EQ(log.back(), "Pin:MouseDrag");
  EXPECT_EQ(Count(log, "Pin:MouseExit"), 1);
  tw.Up();
  tw.StepFrames(1);
  EXPECT_EQ(log.back(), "Pin:MouseUp");
  log.clear();
  tw.StepFrames(2);
  EXPECT_TRUE(log.empty());

  Vec3 s = co->GetComponent<Camera>()->WorldToScreenPoint({5, 0, 0});
  tw.Tap(s.x, 1920 - s.y);
  EXPECT_EQ(log, (std::vector<std::string>{"Body:MouseEnter", "Body:MouseDown", "Body:MouseUp"}));
}

// The headless runner's script commands drive the same events.
TEST(Pointer, ScriptCommandsPressAndRelease) {
  TestWorld tw;
  World& w = tw.world();
  Object* co = Make(w, "Main Camera", {0, 0, -10});
  co->SetTag("MainCamera");
  co->AddComponent<Camera>();
  std::vector<std::string> log;
  Object* pin = Make(w, "Pin", {0, 0, 0});
  Box(pin, {2, 2, 2});
  Record(pin, log);
  ASSERT_TRUE(tw.PlayScript("down 540 960\nwait 0.1\nmove 100 100\nup\n", 0.1));
  EXPECT_EQ(Count(log, "Pin:MouseDown"), 1);
  EXPECT_GE(Count(log, "Pin:MouseDrag"), 3);
  EXPECT_EQ(Count(log, "Pin:MouseUp"), 1);
  EXPECT_EQ(Count(log, "Pin:MouseExit"), 1);
}

}  // namespace
}  // namespace ampere::testing
