// The coin totals the kill test reads from the log: a total is "set" at once and "shown" only
// once the frame that set it has ended (and with it that frame's commit), so a killed run can
// never have shown a total its store had no chance to keep.
#include "game/flow/shown_coins.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/test_world.h"

namespace ampere::game {
namespace {

std::vector<std::string> CoinLines() {
  std::vector<std::string> out;
  for (auto& l : Log::History())
    if (l.text.starts_with("coins ")) out.push_back(l.text);
  return out;
}

TEST(ShownCoins, ATotalIsShownOnlyAfterTheFrameThatSetItEnded) {
  testing::TestWorld w;
  w.OpenScene(R"({"objects": []})");
  w.StepFrames(1);
  FlushShownCoins();  // whatever an earlier test left
  Log::ClearHistory();

  ShowCoinTotal(1234567);
  FlushShownCoins();  // still the frame that set it
  EXPECT_EQ(CoinLines(), std::vector<std::string>{"coins set 1234567"});
  w.StepFrames(1);
  ShowCoinTotal(1234000);  // a later frame: the total before was on screen
  ShowCoinTotal(1234000);  // the same total again writes nothing
  EXPECT_EQ(CoinLines(),
            (std::vector<std::string>{"coins set 1234567", "coins shown 1234567", "coins set 1234000"}));
  w.StepFrames(1);
  FlushShownCoins();
  EXPECT_EQ(CoinLines().back(), "coins shown 1234000");
  EXPECT_EQ(CoinLines().size(), 4u);
}

}  // namespace
}  // namespace ampere::game
