// The chest of keys in a shipped level won with three keys: the deal with and without a charger
// skin on offer, what each case pays, the prize, extra keys and leaving, and coins that must not
// be lost whatever the timing.
#include <algorithm>
#include <climits>

#include "engine/ui/event_system.h"
#include "game/rewards/charge_shop_manager.h"
#include "game/rewards/chest_controller.h"
#include "game/rewards/particle_control_script.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

const std::string kChest = "Canvas/ChestPanel/";

class ChestTest : public FlowTest {
 protected:
  // Boots into a level holding three keys and wins it; `noPrize` unlocks every star charger first.
  bool OpenChest(bool noPrize = false) {
    W();
    P().SetInt("Keys", 3);
    for (int k = 0; noPrize && k < 6; ++k) P().SetInt("ChargerStar" + std::to_string(k), 1);
    if (!Boot()) return false;
    Ui().WinMethod();
    W().StepFrames(2);
    return Active("Canvas/ChestPanel");
  }
  ChestController& Chest() { return *W().Get<ChestController>("Canvas/ChestPanel"); }
  std::string Case(int k) { return kChest + "Cases/Case" + std::to_string(k); }
  bool Press(int k) { return W()->GetSystem<EventSystem>()->Click(Case(k) + "/Press").empty(); }
  std::string Amount(int k) { return TextOf(Case(k) + "/Open/Coins/Amount"); }
  // The prize face of case k (renamed to its case number on the prize case).
  Object& PrizeFace(int k) { return W().Find(Case(k) + "/Open")->transform().GetChild(1)->object(); }
  int PrizeCase() {
    for (int k = 0; k < 9; ++k)
      if (PrizeFace(k).name() != "Access") return k;
    return -1;
  }
  int Coins() { return Ui().totalCoins; }
};

TEST_F(ChestTest, TheDealHidesOnePrizeWhileAChargerIsLeftToEarn) {
  for (bool noPrize : {false, true}) {
    SCOPED_TRACE(noPrize ? "every star charger unlocked" : "a star charger on offer");
    TearDown();
    MakeSdk({});
    ASSERT_TRUE(OpenChest(noPrize));
    std::vector<int> dealt;
    for (int k = 0; k < 9; ++k)
      if (k != PrizeCase()) dealt.push_back(std::stoi(Amount(k).substr(1)));
    std::sort(dealt.begin(), dealt.end());
    std::vector<int> authored = Chest().moneyTemp;
    std::sort(authored.begin(), authored.end());
    if (noPrize) {
      EXPECT_EQ(PrizeCase(), -1);
      EXPECT_EQ(dealt, authored) << "every authored amount, 2000 as 2000";
      EXPECT_TRUE(Active(kChest + "Prize/Coins"));
      EXPECT_FALSE(Active(kChest + "Prize/Picture"));
    } else {
      int prize = PrizeCase();
      ASSERT_GE(prize, 0);
      EXPECT_EQ(PrizeFace(prize).name(), std::to_string(prize));
      int skin = Chest().availableItem;
      EXPECT_EQ(P().GetInt("ChargerStar" + std::to_string(skin) + "fill", 0), 1)
          << "earned as the chest opens, opened or not";
      auto sprite = chargeShopManager::Instance->starChargerImage[skin].asset;
      EXPECT_EQ(W().Get<Image>(kChest + "Prize/Picture")->sprite.asset, sprite);
      EXPECT_EQ(PrizeFace(prize).GetComponent<Image>()->sprite.asset, sprite);
      EXPECT_EQ(dealt.size(), 8u);
      EXPECT_EQ(std::count(dealt.begin(), dealt.end(), 2000), 0) << "2000 is dealt as 200 beside a prize";
    }
  }
}

TEST_F(ChestTest, EachKeyOpensOneCaseAndCoinCasesPayWhatTheyShow) {
  ASSERT_TRUE(OpenChest());
  int prize = PrizeCase();
  std::vector<int> coinCases;
  for (int k = 0; k < 9 && coinCases.size() < 3; ++k)
    if (k != prize) coinCases.push_back(k);
  int expected = Coins();
  for (size_t i = 0; i < coinCases.size(); ++i) {
    int k = coinCases[i];
    int amount = std::stoi(Amount(k).substr(1));
    ASSERT_TRUE(Press(k));
    W().StepFrames(2);
    EXPECT_FALSE(Active(Case(k) + "/Lid"));
    EXPECT_FALSE(Active(kChest + "Keys/Slot" + std::to_string(i) + "/Key")) << "one key spent per case";
    W().StepSeconds(2.5);
    expected += amount / 10 * 10;
    EXPECT_EQ(Coins(), expected);
    EXPECT_EQ(TextOf(kChest + "Counter/Amount"), std::to_string(expected));
    // Pressing an opened case again pays nothing and spends no burst.
    int bursts = Chest().coinno;
    if (i < 2) {
      ASSERT_TRUE(Press(k));
      W().StepSeconds(2.5);
      EXPECT_EQ(Coins(), expected);
      EXPECT_EQ(Chest().coinno, bursts);
      EXPECT_EQ(Chest().chestOpenCount, static_cast<int>(i) + 1);
    }
  }
  EXPECT_TRUE(Active(kChest + "ExtraKeys"));
  EXPECT_TRUE(Active(kChest + "NoThanks"));
  int other = prize == 8 ? 7 : 8;
  ASSERT_TRUE(Press(other));
  W().StepFrames(2);
  EXPECT_TRUE(Active(kChest + "KeysOver")) << "no key left";
  EXPECT_TRUE(Active(Case(other) + "/Lid"));

  // Three more keys for a video; the opened cases stay open.
  ASSERT_TRUE(W()->GetSystem<EventSystem>()->Click(kChest + "ExtraKeys").empty());
  W().StepSeconds(6);
  EXPECT_EQ(Chest().chestOpenCount, 0);
  for (int s = 0; s < 3; ++s) EXPECT_TRUE(Active(kChest + "Keys/Slot" + std::to_string(s) + "/Key"));
  EXPECT_FALSE(Active(kChest + "ExtraKeys"));
  EXPECT_FALSE(Active(kChest + "KeysOver"));
  for (int k : coinCases) EXPECT_FALSE(Active(Case(k) + "/Lid"));

  // The prize: unlocked, worn and announced.
  ASSERT_TRUE(Press(prize));
  W().StepFrames(2);
  EXPECT_EQ(P().GetInt("starchargeunlocked", -1), Chest().availableItem);
  EXPECT_EQ(P().GetInt("ChargerStar" + std::to_string(Chest().availableItem), 0), 1);
  EXPECT_TRUE(Active(kChest + "Won"));
}

TEST_F(ChestTest, LeavingShowsTheWinScreenAndPaysCoinsStillInTheAir) {
  struct Case {
    const char* name;
    bool lastCase;  // open every case (the last one leaves by itself after 0.5 s)
  };
  for (Case c : {Case{"no thanks at once", false}, Case{"the last case leaves by itself", true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk({});
    ASSERT_TRUE(OpenChest(true));  // coins only, so every case pays
    int expected = Coins();
    int opened = c.lastCase ? 9 : 3;
    for (int k = 0; k < opened; ++k) {
      if (k > 0 && k % 3 == 0) Chest().ExtraKeysSuccess(true);
      expected += std::stoi(Amount(k).substr(1)) / 10 * 10;
      ASSERT_TRUE(Press(k));
      W().StepFrames(2);
    }
    if (!c.lastCase) {
      ASSERT_TRUE(W()->GetSystem<EventSystem>()->Click(kChest + "NoThanks").empty());
      W().StepFrames(2);
    } else {
      W().StepSeconds(0.6);
    }
    EXPECT_FALSE(Active("Canvas/ChestPanel"));
    EXPECT_TRUE(Active("Canvas/WinPanel"));
    EXPECT_TRUE(Active("Canvas/LeaderBoard"));
    EXPECT_EQ(Coins(), expected) << "the last bursts had not landed when the chest closed";
    EXPECT_EQ(P().GetInt("coins", 0), expected);
    W().StepSeconds(3);
    EXPECT_EQ(Coins(), expected) << "and nothing is paid twice";
  }
}

// A case is paid in the frame its amount shows, whatever becomes of the coins that fly to the
// counter afterwards; the counter ends on what the player holds.
TEST_F(ChestTest, ACaseIsPaidAtItsPressWhateverBecomesOfItsCoins) {
  ASSERT_TRUE(OpenChest(true));
  struct Case {
    const char* name;
    int maxParticles;
    float pTime;
  };
  const Case cases[] = {
      {"coins that land", 250, 0.6f}, {"no particle", 0, 0.6f}, {"coins too slow to land", 250, 30}};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleControlScript& burst = *Chest().coinParticle[Chest().coinno];
    burst.ps->maxParticles = c.maxParticles;
    burst.pTime = c.pTime;
    int before = Coins();
    int amount = std::stoi(Amount(k).substr(1)) / 10 * 10;
    ASSERT_TRUE(Press(k++));
    W().StepFrames(2);  // down, then up
    EXPECT_EQ(P().GetInt("coins", 0), before + amount) << "stored with the press, before any coin lands";
    W().StepSeconds(3);
    EXPECT_EQ(Coins(), before + amount) << "and not paid again when they land";
    EXPECT_EQ(TextOf(kChest + "Counter/Amount"), std::to_string(before + amount));
  }
}

// Coins at the top of the int range stay there: neither the payment nor the counter wraps.
TEST_F(ChestTest, CoinsAtTheTopStayThere) {
  W();
  P().SetInt("coins", INT_MAX);
  ASSERT_TRUE(OpenChest(true));
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(Press(k));
    W().StepFrames(2);
  }
  W().StepSeconds(3);
  EXPECT_EQ(Coins(), INT_MAX);
  EXPECT_EQ(P().GetInt("coins", 0), INT_MAX);
  EXPECT_EQ(TextOf(kChest + "Counter/Amount"), std::to_string(INT_MAX));
}

// A chest the player never finished (the game killed or closed while it showed) is kept in the
// store from the win's own frame on; the next start pays its unused keys, once.
TEST_F(ChestTest, AChestLeftUnfinishedPaysItsUnusedKeysAtTheNextStart) {
  testing::TempDir dir;
  testing::TestWorldOptions options;
  options.dataDir = dir.path();
  auto start = [&] {
    w_.reset();
    w_ = std::make_unique<testing::TestWorld>(options);
    w_->UseSceneList();
  };
  start();
  P().SetInt("Keys", 3);
  for (int k = 0; k < 6; ++k) P().SetInt("ChargerStar" + std::to_string(k), 1);  // coin cases only
  ASSERT_TRUE(Boot());
  Ui().WinMethod();
  EXPECT_EQ(P().GetInt("chestKeys", 0), 3) << "held by the win itself";
  EXPECT_EQ(P().GetInt("Keys", -1), 0);
  W().StepFrames(2);
  ASSERT_TRUE(Active("Canvas/ChestPanel"));
  ASSERT_TRUE(Press(4));
  W().StepFrames(2);
  std::vector<int> left;
  for (int k = 0; k < 9; ++k)
    if (k != 4) left.push_back(std::stoi(Amount(k).substr(1)) / 10 * 10);
  std::sort(left.begin(), left.end());
  int held = Coins();
  EXPECT_EQ(P().GetInt("chestKeys", 0), 2);
  EXPECT_EQ(P().GetInt("chestOwed", 0), left[0] + left[1]) << "the two smallest amounts still closed";

  start();  // the chest never closed
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Coins(), held + left[0] + left[1]);
  EXPECT_EQ(P().GetInt("chestKeys", -1), 0);
  start();
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Coins(), held + left[0] + left[1]) << "paid once";

  // Leaving the chest with its keys spent ends it: nothing is owed at the next start.
  P().SetInt("Keys", 3);
  Ui().RetryLevel();
  ASSERT_TRUE(NextLevel());
  Ui().WinMethod();
  W().StepFrames(2);
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(Press(k));
    W().StepFrames(2);
  }
  ASSERT_TRUE(W()->GetSystem<EventSystem>()->Click(kChest + "NoThanks").empty());
  W().StepFrames(2);
  int after = Coins();
  start();
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Coins(), after);
}

}  // namespace
}  // namespace ampere::game
