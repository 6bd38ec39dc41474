/*
 * Plays a coin burst in a one-canvas scene and checks when its coins are paid. Each count gets a
 * new world, which is stepped a frame before coinsCount is overridden and the burst is sent
 * towards the counter. The shared UIManager total is then compared with its earlier value at 0.4
 * and at 2.9 seconds.
 */
#include <gtest/gtest.h>

#include "game/flow/ui_manager.h"
#include "game/rewards/particle_control_script.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

// The startLifetime of 3 outlasts the 2.9 seconds stepped, so no particle dies of age before the
// last check.
const char* kScene = R"({ "name": "S", "objects": [
  { "name": "Canvas", "components": [{ "type": "Canvas" }, { "type": "RectTransform" }, { "type": "UIManager" }],
    "children": [
      { "name": "Counter", "components": [{ "type": "RectTransform", "anchoredPosition": [-400, 860] }] },
      { "name": "Burst", "components": [
        { "type": "RectTransform" },
        { "type": "ParticleSystem", "playOnAwake": false, "loop": false, "rateOverTime": 0, "simulationSpace": "UI",
          "startSpeed": [300, 600], "startLifetime": 3, "startSize": 40, "bursts": [{ "time": 0, "count": 3 }] },
        { "type": "ParticleControlScript", "ps": "Canvas/Burst", "coinsCount": 8, "pTime": 0.6 } ] } ] } ] })";

// Eight coins must add 5 * 8 = 40, and zero coins must add nothing.
TEST(CoinBurst, ANearMissBurstPaysFiveForEachCoinThatLands) {
  for (int coins : {8, 0}) {
    SCOPED_TRACE(coins);
    testing::TestWorld w;
    ASSERT_TRUE(w.OpenScene(kScene));
    w.StepFrames(1);
    auto* burst = w.Get<ParticleControlScript>("Canvas/Burst");
    burst->coinsCount = coins;
    int before = UIManager::instance->totalCoins;
    burst->PlayControlledParticles({540, 960, 0}, w.Find("Canvas/Counter"), false, false, false);
    w.StepSeconds(0.4);
    EXPECT_EQ(UIManager::instance->totalCoins, before) << "nothing is paid while the coins spring out";
    w.StepSeconds(2.5);
    EXPECT_EQ(UIManager::instance->totalCoins, before + 5 * coins);
    if (coins > 0) {
      EXPECT_FALSE(w.Get<ParticleSystem>("Canvas/Burst")->isPlaying())
          << "stopped after its second of steering";
    }
  }
}

}  // namespace
}  // namespace ampere::game
