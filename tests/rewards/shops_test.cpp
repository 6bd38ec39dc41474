// The phone and charger shops as a player meets them in a shipped level: prices, the coin
// videos, the choices and what the phone, the charger and the previews wear.
#include <climits>
#include <fstream>

#include "engine/app/runner.h"
#include "engine/ui/event_system.h"
#include "game/phone_levels/charger_pin.h"
#include "game/rewards/charge_shop_manager.h"
#include "game/rewards/phone_shop_manager.h"
#include "game/rewards/shop_item.h"
#include "game/rewards/shopmanager.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

const std::string kPhone = "Canvas/PhoneShop/Panel/Card/";
const std::string kCharger = "Canvas/ChargerShop/Panel/Card/";
const std::string kCase = "Mover/Phone/Case";

class ShopTest : public FlowTest {
 protected:
  phoneShopManager& Phone() { return *phoneShopManager::Instance.get(); }
  chargeShopManager& Charger() { return *chargeShopManager::Instance.get(); }
  std::string BaseMap(const std::string& path) {
    auto* r = W().Get<MeshRenderer>(path);
    auto t = r ? r->material().GetTexture("_BaseMap") : nullptr;
    return t ? t->name : "<none>";
  }
  // Which children of `path` are shown, e.g. "2" or "" (none).
  std::string Shown(const std::string& path) {
    // Joins the indices of the shown children: with children 1 and 3 shown the result is "13".
    // This is unambiguous only while there are at most ten children. A path that does not exist
    // also gives "", the same as nothing shown.
    std::string out;
    Transform* t = W().Find(path) ? &W().Find(path)->transform() : nullptr;
    for (int i = 0; t && i < t->childCount(); ++i)
      if (t->GetChild(i)->object().activeSelf()) out += std::to_string(i);
    return out;
  }
  // Presses the control at `path` as a player would (down, then up a frame later).
  bool Click(const std::string& path) { return W()->GetSystem<EventSystem>()->Click(path).empty(); }
  // Reads the object's own flag, not its parents', so a face can be checked while the shop panel
  // around it is closed. A missing object gives false.
  bool Self(const std::string& path) { return W().Find(path) && W().Find(path)->activeSelf(); }
  // The renderer is not checked, so the path must name an object that has a MeshRenderer.
  Color WireColor(const std::string& path) { return W().Get<MeshRenderer>(path)->material().color; }
  // Searches the whole log history by text alone, whatever the severity. Tests that rely on it
  // clear the history first, or a message from an earlier case could satisfy it.
  bool Warned(const std::string& part) {
    for (auto& l : Log::History())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
};

// Each shop keeps its own price, starting at 2500 and rising by 1000 with each purchase. The
// charger bought in the fourth step costs 2500 although the phone price is already 4500, and the
// phone price is still 4500 in the step after it.
TEST_F(ShopTest, PricesRiseAndCoinsPayOnlyForAnUnlock) {
  ASSERT_TRUE(Boot());
  struct Step {
    const char* shop;
    int coinsBefore, coinsAfter, priceAfter;
  };
  // The eighth phone purchase finds every hot skin unlocked: it must not take the coins.
  const Step steps[] = {{"phone", 2499, 2499, 2500}, {"phone", 2500, 0, 3500}, {"phone", 3500, 0, 4500},
                        {"charger", 2500, 0, 3500},  {"phone", 4500, 0, 5500}, {"phone", 5500, 0, 6500},
                        {"phone", 6500, 0, 7500},    {"phone", 7500, 0, 8500}, {"phone", 8500, 0, 9500},
                        {"phone", 9500, 9500, 9500}};
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << s.shop << " with " << s.coinsBefore);
    bool phone = std::string(s.shop) == "phone";
    // The two managers are different types, so the conditional needs one arm cast to their shared
    // base before it can yield a single reference.
    SkinShop& shop = phone ? static_cast<SkinShop&>(Phone()) : Charger();
    // The coins are set directly, so CheckAttention has to be called to bring the button faces up
    // to date before they are read.
    Ui().totalCoins = s.coinsBefore;
    shop.CheckAttention();
    // Skipped in the last phone step, where no hot skin is left to sell and the purchase buttons
    // are hidden.
    if (!shop.hotLocked.empty()) {
      EXPECT_EQ(Self((phone ? kPhone : kCharger) + "HotButtons/Grey"), s.coinsBefore < shop.buyValue);
    }
    shop.BuyItem();
    EXPECT_EQ(Ui().totalCoins, s.coinsAfter);
    // The stored coins are compared only after a purchase. A refused one is not required to write
    // them.
    EXPECT_EQ(P().GetInt("coins", -1),
              s.coinsAfter == s.coinsBefore ? P().GetInt("coins", -1) : s.coinsAfter);
    // The fallback of 2500 covers the refused first step, after which the price key need not exist
    // yet.
    EXPECT_EQ(P().GetInt(phone ? "phonehotcoin" : "chargehotcoin", 2500), s.priceAfter);
    EXPECT_EQ(TextOf((phone ? kPhone : kCharger) + "HotButtons/Price"), std::to_string(s.priceAfter));
    if (s.coinsAfter != s.coinsBefore) {
      // The drawn item (never started: the shop was never opened) is stored under its own
      // name and chosen by its place among its siblings.
      int chosen = P().GetInt(phone ? "hotphoneunlocked" : "hotchargeunlocked", -1);
      EXPECT_EQ(P().GetInt(std::string(phone ? "PhoneHot" : "ChargerHot") + std::to_string(chosen), 0), 1);
      if (phone) {
        EXPECT_EQ(BaseMap(kCase), "textures/skins/phone_hot_" + std::to_string(chosen) + ".png");
      }
    }
  }
  EXPECT_TRUE(Phone().phoneHotLockedItems.empty());
  EXPECT_FALSE(Self(kPhone + "HotButtons")) << "no purchase control once every hot skin is unlocked";
  // Five hot chargers start locked and one was bought above, which leaves four.
  EXPECT_EQ(Charger().chargeHotLockedItems.size(), 4u);
}

// The video is started from the phone shop only, but the coins are shared, so the faces of the
// charger shop must change as well.
TEST_F(ShopTest, ACoinVideoPaysAndRefreshesBothShopsFaces) {
  struct Case {
    const char* name;
    bool ready, watched;
    int coins;
    bool popup;
  };
  const Case cases[] = {{"watched", true, true, 5000, false},
                        {"skipped", true, false, 0, false},
                        {"no video", false, false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    // Readiness and outcome of the video are configured in the SDK before Boot, so the level
    // starts with them.
    MakeSdk(Config(c.ready, c.watched));
    ASSERT_TRUE(Boot());
    // Counted after Boot, so events logged while the level starts stay out of the comparison.
    size_t from = EventCount();
    W()->Find("Canvas/PhoneShop/Panel")->SetActive(true);
    ASSERT_TRUE(Click(kPhone + "CoinVideo"));
    // Gives the video time to finish and its reward time to be paid before the total is read.
    W().StepSeconds(1);
    EXPECT_EQ(Ui().totalCoins, c.coins);
    for (const std::string& shop : {kPhone, kCharger}) {
      // Both shops still ask 2500 here, so the 5000 coins of a watched video turn Attention on and
      // Grey off; 0 coins do the opposite.
      EXPECT_EQ(Self(shop + "HotButtons/Attention"), c.coins >= 2500) << shop;
      EXPECT_EQ(Self(shop + "HotButtons/Grey"), c.coins < 2500) << shop;
    }
    // The click is logged even when no video is ready, with adReady=0. rvWatched follows only a
    // video seen to its end and carries no adReady.
    std::vector<std::string> want = {std::string("rvClicked location=Add_Coins_Phone adReady=") +
                                     (c.ready ? "1" : "0") + " lastMissionID=1"};
    if (c.watched) want.push_back("rvWatched location=Add_Coins_Phone lastMissionID=1");
    EXPECT_EQ(Events(from), want);
    EXPECT_EQ(Active("Canvas/NoVideoPopup"), c.popup);
  }
}

TEST_F(ShopTest, ChoicesDressTheLevelAndThePreviews) {
  // Stored before the level: star phone 2 over hot phone 5, star charger 0.
  P().SetInt("PhoneHot5", 1);
  // The item keys mark what is owned, while the two "unlocked" keys hold the index of the chosen
  // item. With both a star and a hot phone chosen, the star one wins.
  P().SetInt("PhoneStar2", 1);
  P().SetInt("hotphoneunlocked", 5);
  P().SetInt("starphoneunlocked", 2);
  P().SetInt("ChargerStar0", 1);
  P().SetInt("ChargerHot3", 1);
  P().SetInt("starchargeunlocked", 0);
  ASSERT_TRUE(Boot());
  W()->Find("Canvas/PhoneShop/Panel")->SetActive(true);
  W()->Find("Canvas/ChargerShop/Panel")->SetActive(true);
  // Lets the opened panels start and dress their previews before these are read.
  W().StepFrames(2);
  const std::string phonePreview = "Canvas/PhoneShop/Panel/Rig/Turntable/Preview/";
  const std::string chargerPreview = "Canvas/ChargerShop/Panel/Rig/Turntable/Preview/";
  EXPECT_EQ(Shown("Mover/Phone/Stars"), "2");
  EXPECT_EQ(BaseMap(kCase), "textures/skins/phone_hot_0.png") << "a star skin keeps the authored base map";
  EXPECT_EQ(Shown(phonePreview + "Stars"), "2");
  // Plug 0 is the default and star k wears plug k + 1, so star charger 0 shows plug 1.
  EXPECT_EQ(Shown("Charger/Plugs"), "1");
  EXPECT_EQ(Shown(chargerPreview + "Plugs"), "1");
  auto starWire0 = Assets::Load<Material>("materials/skins/wire_star_0.json");
  EXPECT_EQ(WireColor("Charger/Wire"), starWire0->color);
  EXPECT_EQ(WireColor(chargerPreview + "Wire"), starWire0->color);
  // The digits are the item's shown children. Child 2 marks the chosen item: it disappears when
  // another skin is selected, which turns "123" into "13" below.
  EXPECT_EQ(Shown(kPhone + "Star/PhoneStar2"), "123") << "unlocked and chosen";

  // A hot phone skin takes the star model off the phone and the preview.
  W().Get<HotShopItem>(kPhone + "Hot/PhoneHot5")->Selectitem();
  // A choice of -1 means no star skin. It must be stored, or the star would win over the hot skin
  // again at the next load.
  EXPECT_EQ(P().GetInt("starphoneunlocked", 0), -1);
  EXPECT_EQ(P().GetInt("hotphoneunlocked", 0), 5);
  EXPECT_EQ(Shown("Mover/Phone/Stars"), "");
  EXPECT_EQ(Shown(phonePreview + "Stars"), "");
  EXPECT_EQ(BaseMap(kCase), "textures/skins/phone_hot_5.png");
  EXPECT_EQ(BaseMap(phonePreview + "Case"), "textures/skins/phone_hot_5.png");
  EXPECT_EQ(Shown(kPhone + "Star/PhoneStar2"), "13");
  // Back to the star skin: the model again, the base map kept.
  W().Get<StarShopItem>(kPhone + "Star/PhoneStar2")->Selectitem();
  EXPECT_EQ(Shown("Mover/Phone/Stars"), "2");
  // Selecting a star leaves the base map alone, so the case still wears the hot skin picked just
  // before, not the authored phone_hot_0 seen after Boot.
  EXPECT_EQ(BaseMap(kCase), "textures/skins/phone_hot_5.png");

  // A hot charger skin: plug 0 and the hot wire, on the level's charger and on the preview.
  W().Get<HotShopItem>(kCharger + "Hot/ChargerHot3")->Selectitem();
  auto hotWire3 = Assets::Load<Material>("materials/skins/wire_hot_3.json");
  // Hot charger skins differ only in the wire, so whichever is chosen the plug goes back to the
  // default at index 0.
  EXPECT_EQ(Shown("Charger/Plugs"), "0");
  EXPECT_EQ(Shown(chargerPreview + "Plugs"), "0");
  EXPECT_EQ(WireColor("Charger/Wire"), hotWire3->color);
  EXPECT_EQ(WireColor(chargerPreview + "Wire"), hotWire3->color);
  EXPECT_EQ(P().GetInt("starchargeunlocked", 0), -1);

  // The next level wears the same choices.
  W().Find("Canvas")->GetComponent<UIManager>()->OnNextbuttonPress();
  ASSERT_TRUE(NextLevel());
  W().StepFrames(1);
  // The level was loaded afresh, so these looks come from the stored choices and not from the
  // selections made above.
  EXPECT_EQ(Shown("Mover/Phone/Stars"), "2");
  EXPECT_EQ(Shown("Charger/Plugs"), "0");
  EXPECT_EQ(WireColor("Charger/Wire"), hotWire3->color);
}

// A star item has three states: locked, earned (its "fill" key is 1) and unlocked (its own key is
// 1). Only a watched video takes it from earned to unlocked; a skipped or missing one leaves it
// earned, so the player can try again.
TEST_F(ShopTest, AnEarnedStarSkinIsUnlockedByAVideo) {
  struct Case {
    const char* name;
    bool ready, watched, unlocked;
  };
  const Case cases[] = {
      {"watched", true, true, true}, {"skipped", true, false, false}, {"no video", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk(Config(c.ready, c.watched));
    // Set before Boot because the shops sort their items into locked and earned when the level
    // starts.
    P().SetInt("PhoneStar1fill", 1);
    P().SetInt("ChargerStar4fill", 1);
    ASSERT_TRUE(Boot());
    EXPECT_EQ(Phone().phoneStarLockedItems, (std::vector<int>{0, 2, 3, 4, 5})) << "earned is not locked";
    // Taken before the panel opens, because opening it logs the impression that the list below
    // expects first.
    size_t from = EventCount();
    W()->Find("Canvas/PhoneShop/Panel")->SetActive(true);
    W().StepFrames(1);
    // Child 3 is the picture and child 5 the earned mark. Once unlocked, the item shows "123" and
    // the earned mark is gone.
    EXPECT_EQ(Shown(kPhone + "Star/PhoneStar1"), "35") << "picture and earned mark";
    W().Get<StarShopItem>(kPhone + "Star/PhoneStar0")->Selectitem();  // locked, not earned: ignored
    ASSERT_TRUE(Click(kPhone + "Star/PhoneStar1"));
    W().StepSeconds(1);
    // Shown later, the charger shop logs its earned item's impression on opening.
    W()->Find("Canvas/ChargerShop/Panel")->SetActive(true);
    std::string ready = c.ready ? "1" : "0";
    // Order matters here: the impression comes with the opened panel, the click with the press,
    // and rvWatched only after a full view. The charger's impression is last because its panel is
    // opened last.
    std::vector<std::string> want = {
        "rvImpression location=PhoneCaseShop_1_Unlock adReady=" + ready + " lastMissionID=1",
        "rvClicked location=PhoneCaseShop_1_Unlock adReady=" + ready + " lastMissionID=1"};
    if (c.watched) want.push_back("rvWatched location=PhoneCaseShop_1_Unlock lastMissionID=1");
    want.push_back("rvImpression location=ChargerShop_4_Unlock adReady=" + ready + " lastMissionID=1");
    EXPECT_EQ(Events(from), want);
    EXPECT_EQ(P().GetInt("PhoneStar1", 0), c.unlocked ? 1 : 0);
    // The earned mark is cleared on unlocking, so the item is not both earned and unlocked.
    EXPECT_EQ(P().GetInt("PhoneStar1fill", 0), c.unlocked ? 0 : 1);
    EXPECT_EQ(P().GetInt("starphoneunlocked", -1), c.unlocked ? 1 : -1);
    EXPECT_EQ(Shown("Mover/Phone/Stars"), c.unlocked ? "1" : "");
    EXPECT_EQ(Shown(kPhone + "Star/PhoneStar1"), c.unlocked ? "123" : "35");
  }
}

// A stored index outside its item list, or a value of the wrong type, must fall back to hot skin
// 0, no star (-1) and a price of 2500, with a warning. An unchecked index would reach past the
// shop's items.
TEST_F(ShopTest, DamagedStoredChoicesFallBackToTheDefaults) {
  struct Case {
    const char* name;
    const char* key;
    int value;
    const char* text;  // stored as a string instead, when set
  };
  // The charger value 6 is the tight case: hot chargers run from 0 to 5, so it is the first index
  // past the end.
  const Case cases[] = {{"hot phone past the items", "hotphoneunlocked", 99, nullptr},
                        {"negative hot phone", "hotphoneunlocked", -3, nullptr},
                        {"star phone past the items", "starphoneunlocked", 17, nullptr},
                        {"negative star charger", "starchargeunlocked", -5, nullptr},
                        {"hot charger past the items", "hotchargeunlocked", 6, nullptr},
                        {"a string", "hotchargeunlocked", 0, "blue"},
                        {"a string price", "phonehotcoin", 0, "cheap"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk({});
    // Without this, the warning of an earlier case with the same key would satisfy the check
    // below.
    Log::ClearHistory();
    if (c.text)
      P().SetString(c.key, c.text);
    else
      P().SetInt(c.key, c.value);
    ASSERT_TRUE(Boot());
    // The quotes around the key keep a longer key that contains it from matching.
    EXPECT_TRUE(Warned(std::string("\"") + c.key + "\"")) << "the warning names the key";
    // All the choices are checked in each case, so one damaged key must not disturb the others.
    EXPECT_EQ(Phone().hotPhoneUnlocked, 0);
    EXPECT_EQ(Phone().starPhoneUnlocked, -1);
    EXPECT_EQ(Charger().hotChargeUnlocked, 0);
    EXPECT_EQ(Charger().starChargeUnlocked, -1);
    EXPECT_EQ(Phone().buyValue, 2500);
    EXPECT_EQ(BaseMap(kCase), "textures/skins/phone_hot_0.png");
    EXPECT_EQ(Shown("Charger/Plugs"), "0");
  }
}

// A stored price no purchase can lead to is asked anew from the hot skins owned (one bought
// here: 3500), and a worn skin that is not owned is taken off; each once, with a warning naming
// the key. A price the rule can make stays, and no sum overflows with coins at the top.
TEST_F(ShopTest, StoredPricesAndWornSkinsTheShopCannotLeadToAreSetRight) {
  struct Case {
    const char* name;
    const char* key;
    int value;
    int price;  // the phone shop's price after the start
    bool warned;
  };
  const Case cases[] = {{"a price near the int's top", "phonehotcoin", 2147483048, 3500, true},
                        {"a negative price", "phonehotcoin", -1000000, 3500, true},
                        {"a free skin", "phonehotcoin", 0, 3500, true},
                        {"between two steps", "phonehotcoin", 3499, 3500, true},
                        {"a price the rule makes", "phonehotcoin", 5500, 5500, false},
                        {"wearing a hot skin not owned", "hotphoneunlocked", 5, 3500, true},
                        {"wearing a star skin not owned", "starphoneunlocked", 2, 3500, true},
                        {"negative coins", "coins", -5000, 3500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeSdk({});
    Log::ClearHistory();
    W();
    P().SetInt("PhoneHot3", 1);
    P().SetInt("phonehotcoin", 3500);
    P().SetInt("coins", INT_MAX);
    P().SetInt(c.key, c.value);
    ASSERT_TRUE(Boot());
    EXPECT_EQ(Warned(std::string("\"") + c.key + "\""), c.warned);
    EXPECT_EQ(Phone().buyValue, c.price);
    EXPECT_EQ(P().GetInt("phonehotcoin", 0), c.price) << "set right in the store: one warning, not one a run";
    EXPECT_EQ(Phone().hotPhoneUnlocked, 0);
    EXPECT_EQ(Phone().starPhoneUnlocked, -1);
    EXPECT_EQ(BaseMap(kCase), "textures/skins/phone_hot_0.png");
    int coins = c.value < 0 && std::string(c.key) == "coins" ? 0 : INT_MAX;
    EXPECT_EQ(Ui().totalCoins, coins);
    if (coins < c.price) continue;
    Phone().BuyItem();
    EXPECT_EQ(Ui().totalCoins, coins - c.price);
    EXPECT_EQ(Phone().buyValue, c.price + 1000);
  }
}

// The chest draws its prize from the locked star chargers and hands it over when opened.
TEST_F(ShopTest, TheChestsPrizeIsEarnedThenWornHereAndInTheNextLevel) {
  for (int k : {0, 1, 2, 3, 5}) P().SetInt("ChargerStar" + std::to_string(k), 1);  // only 4 is locked
  ASSERT_TRUE(Boot());
  // With a single star charger locked, the random draw has one possible result. Drawing marks the
  // prize as earned; ChestUnlockItem then unlocks and chooses it, so it has to come second.
  EXPECT_EQ(Charger().ChestBestPrize(), 4);
  EXPECT_EQ(P().GetInt("ChargerStar4fill", 0), 1) << "earned at once";
  Charger().ChestUnlockItem();
  EXPECT_EQ(P().GetInt("starchargeunlocked", -1), 4);
  EXPECT_EQ(P().GetInt("ChargerStar4", 0), 1);
  EXPECT_EQ(P().GetInt("ChargerStar4fill", 1), 0);
  EXPECT_TRUE(Charger().chargeStarLockedItems.empty());
  // Star 4 wears plug 4 + 1 = 5, on the level's charger and on the preview alike.
  EXPECT_EQ(Shown("Charger/Plugs"), "5");
  EXPECT_EQ(Shown("Canvas/ChargerShop/Panel/Rig/Turntable/Preview/Plugs"), "5");
  // The second call finds no earned prize and must leave the choice at 4 rather than reset it.
  Charger().ChestUnlockItem();  // nothing left to hand over
  EXPECT_EQ(P().GetInt("starchargeunlocked", -1), 4);
  Ui().OnNextbuttonPress();
  ASSERT_TRUE(NextLevel());
  W().StepFrames(1);
  EXPECT_EQ(Shown("Charger/Plugs"), "5");
  EXPECT_EQ(WireColor("Charger/Wire"), Assets::Load<Material>("materials/skins/wire_star_4.json")->color);
}

// An item authored without its looks: the error names it, the shop still sells and chooses.
TEST_F(ShopTest, AShortItemLayoutIsReportedAndTheShopStillWorks) {
  Log::ClearHistory();
  // TestHot0 has no children at all and TestHot1 has just one of the five an item needs, which
  // covers both an empty and a partly filled layout.
  ASSERT_TRUE(W().OpenScene(R"({"objects": [{"name": "Shop",
    "components": [{"type": "phoneShopManager", "hotContainer": "Shop/Hot", "starContainer": "Shop/Star"}],
    "children": [{"name": "Hot", "children": [
        {"name": "TestHot0", "components": [{"type": "HotphoneItems", "isUnlocked": true}]},
        {"name": "TestHot1", "components": [{"type": "HotphoneItems"}], "children": [{"name": "Locked"}]}]},
      {"name": "Star"}]}]})"));
  W().StepFrames(1);
  EXPECT_TRUE(Warned("shop item Shop/Hot/TestHot1: needs 5 children"));
  EXPECT_TRUE(Warned("shop item Shop/Hot/TestHot0: needs 5 children"));
  // TestHot0 is authored as unlocked, so only index 1 is listed as locked.
  EXPECT_EQ(Phone().phoneHotLockedItems, std::vector<int>{1});
  W().Get<HotShopItem>("Shop/Hot/TestHot1")->BuyItem();
  // Ownership is stored under the object's own name and the choice under its place among its
  // siblings, so renaming or reordering items changes what stored data refers to.
  EXPECT_EQ(P().GetInt("TestHot1", 0), 1);
  EXPECT_EQ(P().GetInt("hotphoneunlocked", 0), 1);
  // The one look that is present is still updated, although the other four are absent.
  EXPECT_FALSE(W().Find("Shop/Hot/TestHot1/Locked")->activeSelf());
}

// A level without a charger, and one with two: the choice reaches every charger there is.
TEST_F(ShopTest, ChargerSkinsReachEveryChargerOfTheLevel) {
  // With no charger the loops below check nothing; the case passes if both setter calls simply
  // return.
  for (int chargers : {0, 2}) {
    SCOPED_TRACE(chargers);
    TearDown();
    MakeSdk({});
    // The object list is left open here so that a charger can be appended for each pass; OpenScene
    // gets the closing brackets.
    std::string scene = R"({"objects": [{"name": "Skins", "components": [{"type": "shopmanager"}]})";
    for (int i = 0; i < chargers; ++i)
      scene += R"(, {"template": "prefabs/Charger.json", "name": "Charger)" + std::to_string(i) + R"("})";
    ASSERT_TRUE(W().OpenScene(scene + "]}"));
    W().StepFrames(1);
    // The index is that of the star skin, so 3 shows plug 4. The hot skin set after it brings back
    // plug 0.
    shopmanager::Instance->setStarChargers(3);
    for (int i = 0; i < chargers; ++i) EXPECT_EQ(Shown("Charger" + std::to_string(i) + "/Plugs"), "4");
    shopmanager::Instance->setHotChargers(2);
    for (int i = 0; i < chargers; ++i) EXPECT_EQ(Shown("Charger" + std::to_string(i) + "/Plugs"), "0");
  }
}

}  // namespace
}  // namespace ampere::game

namespace ampere::game {
namespace {

// The shop script CI plays headless: both coin videos, a purchase in each shop, told by the report.
// Headless, a rewarded video covers the game as the window's overlay does: twenty presses a
// frame apart pay one video.
TEST_F(ShopTest, PressesWhileAHeadlessVideoPlaysReachNothing) {
  testing::TempDir dir;
  Log::SetQuiet(true);
  std::string script = "wait 1.5\nclick Canvas/HUD/ShopButtons/PhoneShopButton\nwait 0.3\n";
  for (int i = 0; i < 20; ++i) script += "click " + kPhone + "CoinVideo\nwait 0.016\n";
  script += "wait 1\n";
  std::ofstream(dir.path() / "presses.txt") << script;
  RunOptions o;
  o.headless = true;
  o.dataDir = dir.path() / "data";
  o.scene = "Level1";
  o.script = dir.path() / "presses.txt";
  o.report = dir.path() / "report.json";
  EXPECT_EQ(RunGame(o), 1) << "the covered presses fail the script";
  std::ifstream in(*o.report);
  Json r = Json::parse(in);
  EXPECT_EQ(r["prefs"]["coins"], 5000);
  int watched = 0;
  for (auto& e : r["analytics"]) watched += e["event"] == "rvWatched";
  EXPECT_EQ(watched, 1);
  int covered = 0;
  for (auto& f : r["script"]["failures"])
    covered += f["error"].get<std::string>().find("covered by") != std::string::npos;
  // A press goes down, then up a frame later, when the video starts: the second press is down
  // before the overlay is there (and comes up on it), every later one finds it.
  EXPECT_EQ(covered, 18) << r["script"].dump();
  EXPECT_EQ(r["script"]["failures"].size(), static_cast<size_t>(covered)) << r["script"].dump();
  platform::PublisherSdk::SetCurrent(nullptr);
}

// The shop script CI plays headless: both coin videos, a purchase in each shop, told by the report.
TEST_F(ShopTest, TheShopScriptShowsPurchasesAndVideosInTheReport) {
  testing::TempDir dir;
  Log::SetQuiet(true);
  RunOptions o;
  o.headless = true;
  o.dataDir = dir.path() / "data";
  o.scene = "Level1";
  o.script = std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR) / "levels/shops/buy_both.txt";
  // Fixes the random draws, so that a failure can be repeated. The checks still read the drawn
  // charger from the report instead of assuming an index.
  o.seed = 3;
  o.report = dir.path() / "report.json";
  ASSERT_EQ(RunGame(o), 0);
  std::ifstream in(*o.report);
  Json r = Json::parse(in);
  const Json& p = r["prefs"];
  EXPECT_EQ(p["coins"], 5000) << "two videos of 5000, two purchases of 2500";
  EXPECT_EQ(p["phonehotcoin"], 3500);
  EXPECT_EQ(p["chargehotcoin"], 3500);
  EXPECT_EQ(p["hotphoneunlocked"], 0) << "the first skin chosen again after the purchase";
  int charger = p["hotchargeunlocked"];
  // The chosen charger must also be owned, which ties the choice key to the item key of the same
  // index.
  EXPECT_EQ(p["ChargerHot" + std::to_string(charger)], 1);
  int bought = 0;
  // Starts at 1 because skin 0 comes with the shop and is not a purchase. Keys missing from the
  // report count as 0.
  for (int k = 1; k < 8; ++k) bought += p.value("PhoneHot" + std::to_string(k), 0);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(p["starphoneunlocked"], -1);
  EXPECT_EQ(p["firsttimeshop"], 1);
  std::vector<std::string> rv;
  for (auto& e : r["analytics"])
    if (e["event"].get<std::string>().starts_with("rv"))
      rv.push_back(e["event"].get<std::string>() + " " + e["params"]["location"].get<std::string>());
  EXPECT_EQ(rv, (std::vector<std::string>{"rvClicked Add_Coins_Phone", "rvWatched Add_Coins_Phone",
                                          "rvImpression Add_Coins_Phone", "rvClicked Add_Coins_Charger",
                                          "rvWatched Add_Coins_Charger"}));
  EXPECT_FALSE(p.contains("level")) << "the shop's presses never started the level";
  // What the phone and the charger wear, as the report's objects tell it.
  std::map<std::string, bool> active;
  for (auto& o : r["objects"]) active[o["path"].get<std::string>()] = o["active"].get<bool>();
  // at() throws for a path that is not in the report, so a renamed object fails the test instead
  // of passing as inactive.
  EXPECT_TRUE(active.at("Charger/Plugs/Default"));
  // The chosen skins of both shops are hot ones, so no star model or star plug may be shown.
  for (int k = 0; k < 6; ++k) {
    EXPECT_FALSE(active.at("Charger/Plugs/Star" + std::to_string(k)));
    EXPECT_FALSE(active.at("Mover/Phone/Stars/Star" + std::to_string(k)));
  }
  EXPECT_FALSE(active.at("Canvas/PhoneShop/Panel")) << "both shops closed at the end";
  EXPECT_FALSE(active.at("Canvas/ChargerShop/Panel"));
  platform::PublisherSdk::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ampere::game
