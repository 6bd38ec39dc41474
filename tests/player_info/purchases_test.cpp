/*
 * Tests how purchases are priced in US dollars, recorded, filtered by time and product, and
 * carried through the store. A purchase goes in through Buy, which moves the shared clock into the
 * past, reports it and moves the clock back, so that the queries which follow run at one fixed
 * now. Expected dates and time windows are worked out from that now. Where a test calls Restart,
 * the manager has to rebuild its list from the store instead of answering from memory.
 */
#include "game/player_info/ruvo_info_iap_manager.h"
#include "player_info_fixture.h"

namespace Korrin::ZelkPlugins {
namespace {

using ampere::LogLevel;
using Iap = RuvoInfoIAPManager;
constexpr long long kMinute = 60000;

class PurchasesTest : public PlayerInfoTest {
 protected:
  // Buys `id` for `price` `currency`, `minutesAgo` before the test's now (14 March 2025 10:00).
  void Buy(const std::string& id, float price, const std::string& currency, int minutesAgo) {
    // A purchase takes its timestamp from the clock at the moment it is reported, so the clock has
    // to move before ReportIAP. With minutesAgo 120 the purchase is dated 08:00. kMinute is a long
    // long, which makes the product 64 bits wide.
    RuvoInfoClock::SetNow(now_ - minutesAgo * kMinute);
    Iap::Instance().ReportIAP("main." + id, id, "Name " + id, "Desc " + id, price, "t-" + id, currency,
                              false);
    // Without this the time windows in later queries would be measured from the purchase's own
    // moment.
    RuvoInfoClock::SetNow(now_);
  }
  // Local time: the dates expected further down carry +01:00, so 10:00 here is 09:00 UTC.
  const long long now_ = LocalMillis(2025, 3, 14, 10, 0);
};

TEST_F(PurchasesTest, ConverterAnswersFromItsTableOrWithAnError) {
  struct Case {
    const char* currency;
    float amount;
    float usd;
    bool error;
  };
  // "eur" in lower case has to be found too: 10 EUR at 1.08 gives 10.8. Unknown and empty codes
  // give the amount 0 together with an error text.
  for (const Case& c :
       {Case{"USD", 1.99f, 1.99f, false}, Case{"eur", 10.f, 10.8f, false}, Case{"JPY", 1000.f, 6.7f, false},
        Case{"XYZ", 5.f, 0.f, true}, Case{"", 5.f, 0.f, true}}) {
    // The checks inside the callback prove nothing if it never runs, so its calls are counted. The
    // count is read straight after Exchange returns, which means the answer has to arrive before
    // that.
    int calls = 0;
    ZelkForeignExchangeManager::Exchange(c.currency, c.amount,
                                         [&](float usd, const std::optional<std::string>& err) {
                                           ++calls;
                                           EXPECT_FLOAT_EQ(usd, c.usd) << c.currency;
                                           EXPECT_EQ(err.has_value(), c.error) << c.currency;
                                         });
    EXPECT_EQ(calls, 1) << c.currency;
  }
  ampere::platform::PublisherSdk::SetCurrent(nullptr);  // no SDK: still one answer, an error
  bool answered = false;
  ZelkForeignExchangeManager::Exchange(
      "USD", 1, [&](float, const std::optional<std::string>& err) { answered = err.has_value(); });
  EXPECT_TRUE(answered);
}

TEST_F(PurchasesTest, RevenueAndCountsFollowTheTimeFilterAndProductIds) {
  Buy("a", 1.99f, "USD", 120);
  Buy("b", 4.99f, "USD", 30);
  Buy("a", 1.00f, "EUR", 10);  // 1.08 USD
  Buy("c", 3.00f, "XYZ", 0);   // unknown currency: recorded at 0, at exactly now
  EXPECT_EQ(LinesWith(LogLevel::Warning, "could not convert the price of \"c\""), 1);

  struct Case {
    std::optional<long long> hours;
    float revenue;
    int count;
  };
  // With 1 hour the window opens at 09:00: the 08:00 purchase of 1.99 drops out and 4.99 + 1.08
  // remain. The count is still 3, because "c" counts as a purchase although its price was recorded
  // as 0. No value and a negative value both mean no time limit.
  const Case cases[] = {
      {std::nullopt, 1.99f + 4.99f + 1.08f, 4},
      {-1, 1.99f + 4.99f + 1.08f, 4},
      {1, 4.99f + 1.08f, 3},
      {0, 0.f, 0},                            // only purchases strictly after now − 0 h count
      {1LL << 62, 1.99f + 4.99f + 1.08f, 4},  // longer than the clock can count back
  };
  Iap& iap = Iap::Instance();
  for (const Case& c : cases) {
    // The -99 merely labels the case without hours in a failure message; it is not passed to the
    // manager.
    SCOPED_TRACE(c.hours ? *c.hours : -99);
    EXPECT_FLOAT_EQ(iap.GetTotalIAPRevenue(c.hours), c.revenue);
    EXPECT_EQ(iap.GetTotalIAPPurchaseCount(c.hours), c.count);
  }

  // The size is checked before revenue["a"] is read, because operator[] on a standard map adds a
  // missing key and would hide its absence.
  auto revenue = iap.GetTotalIAPRevenue({"a", "z"}, std::nullopt);
  EXPECT_EQ(revenue.size(), 1u);  // ids without purchases are left out
  EXPECT_FLOAT_EQ(revenue["a"], 1.99f + 1.08f);
  EXPECT_EQ(iap.GetTotalIAPPurchaseCount({"a"}, std::nullopt), (std::map<std::string, int>{{"a", 2}}));
  // Within the last hour "a" was bought once, at 09:50, and "c" at 10:00; the 08:00 purchase of
  // "a" lies outside.
  EXPECT_EQ(iap.GetTotalIAPPurchaseCount({"a", "c"}, 1), (std::map<std::string, int>{{"a", 1}, {"c", 1}}));
  EXPECT_FLOAT_EQ(iap.GetTotalIAPRevenue({"a"}, 1)["a"], 1.08f);

  Restart();  // the list comes back from the store
  EXPECT_EQ(Iap::Instance().GetTotalIAPPurchaseCount(std::nullopt), 4);
}

TEST_F(PurchasesTest, LastPurchaseDateInLocalTimeOrUtc) {
  EXPECT_FALSE(Iap::Instance().GetLastPurchaseDate(true).has_value());
  EXPECT_TRUE(Iap::Instance().GetLastPurchaseDate({"a"}, true).empty());
  Buy("a", 1, "USD", 70);
  Buy("b", 1, "USD", 10);
  Buy("a", 1, "USD", 40);
  Buy("a", 1, "USD", 55);  // recorded later, bought earlier: the latest time wins, not the last entry

  struct Case {
    bool local;
    const char* any;
    const char* a;
  };
  // The latest purchase of all is "b", 10 minutes before 10:00, and the latest of "a" is 40
  // minutes before. The UTC form shows the same moments one hour lower, ending in Z instead of an
  // offset.
  for (const Case& c : {Case{true, "2025-03-14T09:50:00.000+01:00", "2025-03-14T09:20:00.000+01:00"},
                        Case{false, "2025-03-14T08:50:00.000Z", "2025-03-14T08:20:00.000Z"}}) {
    auto any = Iap::Instance().GetLastPurchaseDate(c.local);
    ASSERT_TRUE(any.has_value());
    EXPECT_EQ(any->ToString(), c.any);
    auto perProduct = Iap::Instance().GetLastPurchaseDate({"a", "none"}, c.local);
    ASSERT_EQ(perProduct.size(), 1u);
    EXPECT_EQ(perProduct["a"].ToString(), c.a);
  }
}

TEST_F(PurchasesTest, PurchaseHistoryIsTheStoredListAsJsonText) {
  EXPECT_EQ(Iap::Instance().GetPurchaseHistory(), "[]");
  // The brackets in the id must pass through the JSON text unchanged, even though the list itself
  // is written with brackets.
  Buy("gold[1]", 1.99f, "USD", 0);
  const std::string entry = R"({"mainId":"main.gold[1]","id":"gold[1]","name":"Name gold[1]",)"
                            R"("description":"Desc gold[1]","transactionId":"t-gold[1]","priceInUsd":1.99,)"
                            R"("isSubscription":false,"timestampMillis":)" +
                            std::to_string(now_) + "}";
  EXPECT_EQ(Iap::Instance().GetPurchaseHistory(), "[" + entry + "]");
  // The store wraps the array in an object under "list", while GetPurchaseHistory returns the bare
  // array.
  EXPECT_EQ(store_->GetString("IAP_RUVO_DATA_PLAYER_PREFS"), R"({"list":[)" + entry + "]}");
}

TEST_F(PurchasesTest, UnreadableStoredPurchasesGiveAnEmptyListThatTheNextSaveReplaces) {
  struct Case {
    const char* stored;
    size_t purchases;
  };
  // In the last case the number 3 is not an object and is dropped, while the entry with wrongly
  // typed members stays, so two of three entries remain.
  const Case cases[] = {
      {R"({"list":[{"id":"a","priceInUsd":1.)", 0},  // truncated
      {R"({"list":{"id":"a"}})", 0},                 // wrong shape
      {R"(["a"])", 0},                               // not an object
      {R"({"list":[{"id":5,"priceInUsd":"x","timestampMillis":1.5}, 3, {"id":"b","priceInUsd":2}]})", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store_->SetString("IAP_RUVO_DATA_PLAYER_PREFS", c.stored);
    ampere::Log::ClearHistory();
    Restart();
    EXPECT_EQ(Iap::Instance().IapDataList().size(), c.purchases);
    EXPECT_GE(LinesWith(LogLevel::Error, "ReadData") + LinesWith(LogLevel::Warning, "ReadData"), 1);
    Buy("n", 1, "USD", 0);
    Restart();
    // One more than before shows that the save replaced the unreadable text; had that text stayed,
    // this second restart would have failed to read it again.
    EXPECT_EQ(Iap::Instance().IapDataList().size(), c.purchases + 1);
  }
  // The wrongly typed members kept their defaults; the good ones were read.
  auto list = Iap::Instance().IapDataList();
  EXPECT_EQ(list[0].id, "");
  EXPECT_EQ(list[0].priceInUsd, 0.f);
  EXPECT_EQ(list[1].id, "b");
  EXPECT_EQ(list[1].priceInUsd, 2.f);
}

TEST_F(PurchasesTest, RestoringSomethingThatIsNotAListKeepsThePurchases) {
  Buy("a", 1, "USD", 0);
  // This is the wrapped form used in the store, but the restore takes the bare array, so it is
  // refused with one error line.
  Iap::Instance().SetSavableRuvoInfo(ampere::Json::parse(R"({"list":[]})"));
  EXPECT_EQ(Iap::Instance().IapDataList().size(), 1u);
  EXPECT_EQ(LinesWith(LogLevel::Error, "RuvoInfoIAPManager::SetSavableRuvoInfo"), 1);
  // An empty array is a valid list, so unlike the object above it does clear the purchases.
  Iap::Instance().SetSavableRuvoInfo(ampere::Json::array());
  EXPECT_TRUE(Iap::Instance().IapDataList().empty());
}

}  // namespace
}  // namespace Korrin::ZelkPlugins
