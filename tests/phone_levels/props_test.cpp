// The props on the phone's path react as it passes: the board that holds all four is played with
// its winning script, and each prop's pieces are read afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/ui_manager.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

std::string WinScript(const std::string& level) {
  std::ifstream in(std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "levels" / (level + ".win.txt"));
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Props, SkateboardPlateChairAndApplesReactToThePassingPhone) {
  testing::TestWorld w;
  ASSERT_TRUE(w.UseSceneList());
  ASSERT_TRUE(w.OpenSceneFile("scenes/PropBoard3.json"));
  w.StepFrames(2);
  float boardX = w.Find("Skateboard")->transform().position().x;
  float topAppleY = w.Find("Apples/Apple5")->transform().position().y;
  ASSERT_TRUE(w.PlayScript(WinScript("PropBoard3")));
  ASSERT_TRUE(UIManager::instance);
  EXPECT_FALSE(UIManager::instance->callFail);
  EXPECT_TRUE(w.Find("Canvas/WinPanel")->activeSelf()) << "the path through the props still wins";

  EXPECT_GT(w.Find("Skateboard")->transform().position().x, boardX + 1) << "the skateboard rolled right";

  Object* halves[] = {w.Find("Plate/Left"), w.Find("Plate/Right")};
  for (Object* half : halves) {
    SCOPED_TRACE(half->name());
    EXPECT_FALSE(half->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(half->GetComponent<Collider>()->isTrigger()) << "a broken half is solid";
  }
  EXPECT_GT(halves[1]->transform().position().x - halves[0]->transform().position().x, 0.05f)
      << "the halves came apart, each to its own side";

  EXPECT_TRUE(w.Get<Animator>("Chair/Rock")->IsInState("Rock"));
  EXPECT_TRUE(w.Get<Animator>("Chair/Rock/Frame/Cushion")->enabled()) << "the cushion squashes";

  EXPECT_FALSE(w.Get<Collider>("Apples")->enabled()) << "the stack lets go once";
  for (int i = 1; i <= 5; ++i)
    EXPECT_FALSE(w.Get<Rigidbody>("Apples/Apple" + std::to_string(i))->isKinematic()) << i;
  EXPECT_LT(w.Find("Apples/Apple5")->transform().position().y, topAppleY - 0.05f) << "the top apple fell";
}

// The flip board's lamp wears its model beside the glow: the phone flung into it still lights the
// glow, its first child, which the phone finds by the lamp's name.
TEST(Props, TheLampThePhoneHitsLightsItsGlow) {
  testing::TestWorld w;
  ASSERT_TRUE(w.UseSceneList());
  ASSERT_TRUE(w.OpenSceneFile("scenes/Level28.json"));
  w.StepFrames(2);
  Object* lamp = w.Find("_Light_Lamp");
  ASSERT_TRUE(lamp) << "the phone knows the lamp by this name";
  Object& glow = *w.Find("_Light_Lamp/Glow");
  EXPECT_FALSE(glow.activeSelf());
  auto& phone = *w.Get<Rigidbody>("Flipper");
  phone.SetUseGravity(false);
  phone.transform().SetPosition(lamp->transform().position() - Vec3(0, 1.2f, 0));
  phone.SetVelocity({0, 6, 0});
  EXPECT_TRUE(w.StepUntil([&] { return glow.activeSelf(); }, 2));
}

}  // namespace
}  // namespace ampere::game
