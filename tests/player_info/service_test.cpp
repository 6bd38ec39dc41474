/*
 * Exercises the player-info records end to end. Play is reported to the progression and purchase
 * managers, RuvoInfoService gathers it with the native parts into one JSON document, and that
 * document goes back through SetSavableRuvoInfo or the import command. The records are shared
 * instances that read the current PrefStore, so a test that wants to see what was really stored
 * calls Restart or OpenStore before looking. The fixture's clock stands at 10:00 on 14 March 2025,
 * which is why the day reads 250314 throughout.
 */
#include <fstream>
#include <latch>
#include <map>
#include <sstream>
#include <thread>

#include "apps/ampere/player_info_command.h"
#include "game/player_info/ruvo_info_game_progression_manager.h"
#include "game/player_info/ruvo_info_iap_manager.h"
#include "game/player_info/ruvo_info_publisher_feed.h"
#include "player_info_fixture.h"

namespace Korrin::ZelkPlugins {
namespace {

using ampere::Json;
using ampere::LogLevel;
using ampere::platform::NativeArg;
using ampere::platform::NativeArgs;

// Stands in for the publisher library's native info service and records its calls.
class FakeNativeInfo : public ampere::platform::NativeObject {
 public:
  int CallInt(const std::string& method, const NativeArgs& args) override {
    Record(method, args);
    // Both elapsed-time queries fall through to 300, so only the count is told apart by name.
    return method == "getTotalRvsWatchedCount" ? 12 : 300;
  }
  float CallFloat(const std::string& method, const NativeArgs& args) override {
    Record(method, args);
    return 2.5f;
  }
  // Any method other than getUserPropertiesJSON gets the savable text. An empty optional is passed
  // on as it is and plays a native call that returned nothing.
  std::optional<std::string> CallString(const std::string& method, const NativeArgs& args) override {
    Record(method, args);
    if (method == "getUserPropertiesJSON") return userProperties;
    return savable;
  }
  void Call(const std::string& method, const NativeArgs& args) override { Record(method, args); }

  // Flattens a call into one line, the method name and then each argument after a space, so a test
  // can compare whole calls as text. Integers are written in decimal; any other argument must hold
  // a string, or std::get throws.
  void Record(const std::string& method, const NativeArgs& args) {
    std::string line = method;
    for (const NativeArg& a : args)
      line += " " + (std::holds_alternative<long long>(a) ? std::to_string(std::get<long long>(a))
                                                          : std::get<std::string>(a));
    calls.push_back(line);
  }

  std::vector<std::string> calls;
  // Public so that a test can swap in an absent or wrongly shaped answer between two calls.
  std::optional<std::string> userProperties = R"({"tier":"gold"})";
  std::optional<std::string> savable = R"({"rvs":[1,2],"first":1700000000})";
};

class ServiceTest : public PlayerInfoTest {
 protected:
  // Some play: sessions, missions, a failed streak, purchases.
  void Play() {
    // Leaves mission 4 current, missions 3 and 4 both dated 250314, one session today, a failed
    // streak of 1 and two purchases. Tests below rely on these exact figures, so a change here
    // changes their expectations.
    auto& p = RuvoInfoGameProgressionManager::Instance();
    p.OnNewSessionStarted();
    p.TrackMissionStarted(3);
    p.TrackMissionStarted(4);
    p.TrackMissionFailed();
    RuvoInfoIAPManager::Instance().ReportIAP("m", "coins", "Coins", "A pile", 1.99f, "t1", "USD", false);
    RuvoInfoIAPManager::Instance().ReportIAP("m", "vip", "VIP", "Monthly", 4.5f, "t2", "EUR", true);
  }

  // A file that cannot be opened gives an empty string and no error of its own.
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream replaces any earlier content and closes at the end of the statement, so
    // a command run next reads the whole text.
    std::ofstream(file) << text;
  }
  // The document without the in-memory failed streak, which a reopened store starts again at 0.
  static Json Stored(const std::string& document) {
    // Comparing parsed documents rather than text lets the indented export equal the compact form
    // the service returns.
    Json doc = Json::parse(document);
    doc["gameProgressionData"].erase("missionFailedStreak");
    return doc;
  }
};

TEST_F(ServiceTest, ConvertToJsonNodeMapsEveryKindOfValue) {
  // The less obvious cases: 1LL << 40 does not fit 32 bits, 1.99f must print as 1.99 and not as
  // the longer double it widens to, and the map must keep z before a, the order it was given in.
  const std::pair<RuvoValue, std::string> cases[] = {
      {RuvoValue{}, "null"},
      {"text", R"("text")"},
      {true, "true"},
      {42, "42"},
      {1LL << 40, "1099511627776"},
      {1.99f, "1.99"},
      {0.25, "0.25"},
      {RuvoMap{{"z", 1}, {"a", RuvoList{1, "x"}}}, R"({"z":1,"a":[1,"x"]})"},
      {RuvoOther{"Vector3(1, 2, 3)"}, "\"Vector3(1, 2, 3)\""},
  };
  for (const auto& [value, json] : cases) EXPECT_EQ(RuvoInfoService::ConvertToJsonNode(value).dump(), json);
}

TEST_F(ServiceTest, TheSavableDocumentHasItsMembersInOrder) {
  Play();
  Json doc = Json::parse(RuvoInfoService::Instance().GetSavableRuvoInfo());
  std::vector<std::string> members, progression;
  for (const auto& [k, v] : doc.items()) members.push_back(k);
  for (const auto& [k, v] : doc["gameProgressionData"].items()) progression.push_back(k);
  EXPECT_EQ(members,
            (std::vector<std::string>{"userPropertiesData", "iapData", "gameProgressionData", "nativeData"}));
  EXPECT_EQ(progression, (std::vector<std::string>{"currentMission", "currentMissions", "sessionStartsToday",
                                                   "lastSessionDay", "missionFailedStreak"}));
  // Compared as text, so the order of the inner members and the form of the numbers are checked
  // too, not just the values.
  EXPECT_EQ(
      doc["gameProgressionData"].dump(),
      R"({"currentMission":4,"currentMissions":[{"missionId":3,"date":250314},{"missionId":4,"date":250314}],)"
      R"("sessionStartsToday":1,"lastSessionDay":250314,"missionFailedStreak":1})");
  // Stops the test here if a purchase is missing, since the next check indexes the second one.
  ASSERT_EQ(doc["iapData"].size(), 2u);
  // The purchase was reported as 4.5 EUR and is kept in dollars: 4.5 x 1.08 = 4.86.
  EXPECT_EQ(
      doc["iapData"][1].dump(),
      R"({"mainId":"m","id":"vip","name":"VIP","description":"Monthly","transactionId":"t2","priceInUsd":4.86,)"
      R"("isSubscription":true,"timestampMillis":)" +
          std::to_string(RuvoInfoClock::NowMillis()) + "}");
  // Off the phone the native parts are empty, and each reach for the bridge says why.
  EXPECT_EQ(doc["userPropertiesData"], Json::object());
  EXPECT_EQ(doc["nativeData"], Json::object());
  // Two parts are empty, yet building one document logs the failure once.
  EXPECT_EQ(LinesWith(LogLevel::Error, "RuvoInfoNativeBridge::Impl: failed to create native impl"), 1);
}

TEST_F(ServiceTest, NativeFiguresOffThePhone) {
  auto& s = RuvoInfoService::Instance();
  EXPECT_EQ(s.GetTotalRvsWatchedCount(), 0);
  EXPECT_EQ(s.GetAvgRvsWatchedInActiveDays(), 0.f);
  // Times answer -1 rather than 0, so an unknown time cannot be taken for no time elapsed; counts
  // simply answer 0.
  EXPECT_EQ(s.GetTimeSincePreviousAppStart(), -1);
  EXPECT_EQ(s.GetTimeSinceFirstAppStart(), -1);
  // Four queries, four errors: a failed attempt is not remembered, and each query tries for the
  // bridge again.
  EXPECT_EQ(LinesWith(LogLevel::Error, "RuvoInfoNativeBridge::Impl: failed to create native impl"), 4);
}

TEST_F(ServiceTest, AndroidBridgeCallsTheNativeServiceByName) {
  auto native = std::make_shared<FakeNativeInfo>();
  // Must come before the AndroidImpl is built: without a registered service the error is already
  // logged by the time SetImpl returns, as the next test shows.
  sdk_->RegisterServiceObject("getRuvoInfoService", native);
  RuvoInfoNativeBridge::SetImpl(std::make_shared<RuvoInfoNativeBridge::AndroidImpl>());
  auto& s = RuvoInfoService::Instance();
  EXPECT_EQ(s.GetTotalRvsWatchedCount(), 12);
  EXPECT_EQ(s.GetTotalRvsWatchedCount(24), 12);
  EXPECT_EQ(s.GetAvgRvsWatchedInActiveDays(), 2.5f);
  EXPECT_EQ(s.GetTimeSincePreviousAppStart(), 300);
  EXPECT_EQ(s.GetTimeSinceFirstAppStart(), 300);
  // Both forms of the count query, with and without an argument, pass through the same bridge
  // method.
  EXPECT_EQ(LinesWith(LogLevel::Debug, "RuvoInfoNativeBridge::AndroidImpl::GetTotalRvsWatchedCount called"),
            2);

  Json doc = Json::parse(s.GetSavableRuvoInfo());
  EXPECT_EQ(doc["userPropertiesData"].dump(), R"({"tier":"gold"})");
  EXPECT_EQ(doc["nativeData"].dump(), R"({"rvs":[1,2],"first":1700000000})");
  // Drops the queries made so far, so that the list compared below holds only what the restore
  // calls.
  native->calls.clear();
  ASSERT_TRUE(s.SetSavableRuvoInfo("acc-1", doc.dump()));
  // User properties are restored first and are the only call that carries the account id; each
  // part reaches the native side as compact JSON text.
  EXPECT_EQ(native->calls,
            (std::vector<std::string>{R"(restoreUserProperties acc-1 {"tier":"gold"})",
                                      R"(setSavableRuvoInfo {"rvs":[1,2],"first":1700000000})"}));
  EXPECT_EQ(native->calls.size(), 2u);

  // Native answers that are not objects, or absent, give empty parts.
  native->userProperties = std::nullopt;
  // Valid JSON but an array, so it is the kind of value that is refused here, not the syntax.
  native->savable = "[1]";
  doc = Json::parse(s.GetSavableRuvoInfo());
  EXPECT_EQ(doc["userPropertiesData"], Json::object());
  EXPECT_EQ(doc["nativeData"], Json::object());
}

TEST_F(ServiceTest, AndroidBridgeWithoutTheNativeServiceAnswersDefaults) {
  RuvoInfoNativeBridge::SetImpl(std::make_shared<RuvoInfoNativeBridge::AndroidImpl>());
  EXPECT_EQ(LinesWith(LogLevel::Error,
                      "RuvoInfoNativeBridge::AndroidImpl: failed to get RuvoInfoService native instance."),
            1);
  auto& s = RuvoInfoService::Instance();
  // With the bridge present but its service absent, the answers are the same defaults as with no
  // bridge at all.
  EXPECT_EQ(s.GetTotalRvsWatchedCount(), 0);
  EXPECT_EQ(s.GetTimeSinceFirstAppStart(), -1);
  EXPECT_EQ(Json::parse(s.GetSavableRuvoInfo())["nativeData"], Json::object());
}

TEST_F(ServiceTest, ExportToAFreshStoreAndImportGivesTheSameDocument) {
  Play();
  const std::string before = RuvoInfoService::Instance().GetSavableRuvoInfo();
  const auto file = root_ / "player.json";
  // The command is handed a data directory, not the open store, so the play is saved before it
  // runs.
  store_->Save();
  ASSERT_EQ(RunPlayerInfoCommand({"export", file.string()}, root_ / "a"), 0);

  // The longer form, with the leading player-info and a --data-dir option, is accepted as well.
  // The data lands in the directory passed as the second argument, where the export below finds
  // it.
  ASSERT_EQ(RunPlayerInfoCommand({"player-info", "import", file.string(), "--data-dir", "b"}, root_ / "b"),
            0);
  const auto again = root_ / "again.json";
  ASSERT_EQ(RunPlayerInfoCommand({"export", again.string()}, root_ / "b"), 0);
  // The failed streak lives in the memory of a running game, so a restore by command, which
  // ends with its process, cannot carry it; everything else comes back.
  EXPECT_EQ(Json::parse(Read(again))["gameProgressionData"]["missionFailedStreak"], 0);
  EXPECT_EQ(Stored(Read(again)), Stored(before));
  EXPECT_EQ(Read(file).substr(0, 3), "{\n ");  // written for people to read

  // And through the service directly, as the publisher SDK carries it.
  OpenStore("c");
  // Nothing restarts between this restore and the read after it, so the failed streak survives and
  // the full text can be compared, unlike after the command.
  ASSERT_TRUE(RuvoInfoService::Instance().SetSavableRuvoInfo("acc", before));
  EXPECT_EQ(RuvoInfoService::Instance().GetSavableRuvoInfo(), before);
}

TEST_F(ServiceTest, BrokenDocumentsChangeNothing) {
  Play();
  store_->Save();
  const std::string before = RuvoInfoService::Instance().GetSavableRuvoInfo();
  // The brackets balance, so the nesting depth of 100000 is the only thing wrong with this
  // document.
  const std::string deep =
      R"({"userPropertiesData":{"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  // Several cases put a good currentMission of 9 beside the bad member. A restore that applied
  // members as it met them would leave 9 where Play left 4, so the whole document has to be
  // checked before anything is written. Others go just past a limit: 99999999999 does not fit a
  // 32-bit int.
  const std::string broken[] = {
      deep,                                                                      // would overflow the stack
      R"({"gameProgressionData":{"currentMission":9,"lastSessionDay":1e400}})",  // no double holds it
      R"({"gameProgressionData":{"sessionStartsToday":-5}})",
      R"({"iapData":[{"id":"a"}],"gameProgressionData":{"currentMission":)",  // truncated
      R"([{"iapData":[]}])",                                                  // not an object
      R"("text")",
      R"({"iapData":{"list":[]}})",
      R"({"iapData":[{"id":"a","priceInUsd":"1.99"}],"gameProgressionData":{"currentMission":9}})",
      R"({"iapData":[], "gameProgressionData":{"currentMissions":[{"missionId":"7","date":250314}]}})",
      R"({"gameProgressionData":{"currentMission":9,"missionFailedStreak":1.5}})",
      R"({"gameProgressionData":{"lastSessionDay":99999999999}})",
      R"({"nativeData":[],"gameProgressionData":{"currentMission":9}})",
      R"({"userPropertiesData":"x"})",
      R"({"gameProgressionData":{"currentMissions":[{"missionId":-3,"date":250314}]}})",
      R"({"gameProgressionData":{"currentMissions":[{"missionId":3,"date":250314},{"missionId":4,"date":-1}]}})",
  };
  const auto file = root_ / "broken.json";
  for (const std::string& doc : broken) {
    SCOPED_TRACE(doc.substr(0, 80));
    EXPECT_FALSE(RuvoInfoService::Instance().SetSavableRuvoInfo("", doc));
    Write(file, doc);
    EXPECT_EQ(RunPlayerInfoCommand({"import", file.string()}, root_ / "a"), 1);
    // Reads the store afresh from its directory, so a half-finished restore that reached the disk
    // would show as well as one in memory.
    OpenStore("a");
    EXPECT_EQ(Stored(RuvoInfoService::Instance().GetSavableRuvoInfo()), Stored(before));
  }
  // The file's own error names where it broke.
  Write(file, broken[1]);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunPlayerInfoCommand({"import", file.string()}, root_ / "a"), 1);
  // Counting from 1, the literal 1e400 fills bytes 61 to 65 of the document, so the position
  // reported is its last character.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "broken.json is not valid JSON (number out of range (does not fit a double) at byte 65 in "
                "gameProgressionData.lastSessionDay)"),
            std::string::npos);
  // Unknown members are ignored; the known ones are restored.
  EXPECT_TRUE(RuvoInfoService::Instance().SetSavableRuvoInfo(
      "", R"({"later":{"x":1},"gameProgressionData":{"currentMission":9}})"));
  EXPECT_EQ(RuvoInfoService::Instance().GetCurrentMissionID(), 9);
  EXPECT_EQ(LinesWith(LogLevel::Warning, "ignoring unknown member \"later\""), 1);
}

// The store keeps the latest hundred missions; an import of more keeps the latest hundred too.
TEST_F(ServiceTest, AnImportOfManyMissionsKeepsTheLatestHundred) {
  std::string missions;
  // 7919 shares no factor with 5000, so the dates 250000 to 254999 each occur once, in scattered
  // order: i = 1 gives 252919, i = 2 gives 250838. Keeping the last hundred entries by position
  // would therefore fail; they must be picked by date.
  for (int i = 0; i < 5000; ++i)
    missions +=
        (i ? "," : "") + ampere::Str(R"({"missionId":)", i, R"(,"date":)", 250000 + (i * 7919) % 5000, "}");
  ASSERT_TRUE(RuvoInfoService::Instance().SetSavableRuvoInfo(
      "", R"({"gameProgressionData":{"currentMissions":[)" + missions + "]}}"));
  // Makes the manager read its list back, so the limit is checked on what was stored.
  Restart();
  auto kept = RuvoInfoGameProgressionManager::Instance().Missions();
  ASSERT_EQ(kept.size(), RuvoInfoGameProgressionManager::kMaxMissions);
  // The hundred latest of those dates are 254900 to 254999.
  for (const auto& m : kept) EXPECT_GE(m.date, 254900) << m.missionId;
  EXPECT_EQ(LinesWith(LogLevel::Warning, "5000 missions given; keeping the latest 100"), 1);
}

TEST_F(ServiceTest, CountersAtTheTopOfTheirRangeStayThere) {
  // 2147483647 is the largest 32-bit int, where one more would overflow. The day given is the
  // fixture's today, so the session started below belongs to this full count.
  ASSERT_TRUE(RuvoInfoService::Instance().SetSavableRuvoInfo(
      "", R"({"gameProgressionData":{"sessionStartsToday":2147483647,"lastSessionDay":250314,)"
          R"("missionFailedStreak":2147483647}})"));
  Restart();
  auto& p = RuvoInfoGameProgressionManager::Instance();
  p.OnNewSessionStarted();
  EXPECT_EQ(p.CountSessionStartsToday(), 2147483647);
  // The restart above lost the streak, which lives only in memory, so it is set again and the
  // failure follows with no restart between.
  ASSERT_TRUE(RuvoInfoService::Instance().SetSavableRuvoInfo(
      "", R"({"gameProgressionData":{"missionFailedStreak":2147483647}})"));
  p.TrackMissionFailed();
  EXPECT_EQ(p.GetMissionFailedStreak(), 2147483647);
}

TEST_F(ServiceTest, RecordsFollowTheCurrentStore) {
  Play();
  auto& s = RuvoInfoService::Instance();
  {
    ampere::PrefStore other(root_ / "b" / "prefs.db");  // another player, same process
    ampere::PrefStore::SetCurrent(&other);
    // The service was obtained under the first store and nothing was reset, yet it answers for the
    // new one: the records notice that the store has changed.
    EXPECT_EQ(s.GetTotalIAPPurchaseCount(), 0);
    EXPECT_EQ(s.GetDistinctMissionIDs(0), 0);
    RuvoInfoGameProgressionManager::Instance().TrackMissionStarted(9);
    // The two purchases of the first player must not be written into this store, and the list
    // below holds mission 9 alone, without 3 and 4.
    EXPECT_FALSE(other.HasKey("IAP_RUVO_DATA_PLAYER_PREFS"));
    EXPECT_EQ(other.GetString("RuvoInfoCurrentMissionArray"),
              R"({"missions":[{"missionId":9,"date":250314}]})");
  }
  // Built while no store was open: nothing read, and nothing of the stored list overwritten later.
  ampere::PrefStore::SetCurrent(nullptr);
  Restart();
  EXPECT_EQ(s.GetTotalIAPPurchaseCount(), 0);
  ampere::PrefStore::SetCurrent(store_.get());
  // No restart since the store came back: records built without a store load the saved purchases
  // once there is one.
  EXPECT_EQ(RuvoInfoService::Instance().GetTotalIAPPurchaseCount(), 2);
  EXPECT_EQ(RuvoInfoService::Instance().GetCurrentMissionID(), 4);
  RuvoInfoIAPManager::Instance().ReportIAP("m", "gems", "Gems", "", 0.99f, "t3", "USD", false);
  // Reading again proves that the third purchase was added to the two stored ones and did not
  // replace them.
  Restart();
  EXPECT_EQ(RuvoInfoService::Instance().GetTotalIAPPurchaseCount(), 3);
}

TEST_F(ServiceTest, CommandUsageAndMissingStore) {
  // In turn: no arguments, a verb without its file, an unknown verb, and one argument too many.
  // Wrong usage returns 2, while a command that is well formed but fails returns 1.
  const std::vector<std::string> usage[] = {{}, {"export"}, {"frobnicate", "x"}, {"import", "a", "b"}};
  for (const auto& args : usage) EXPECT_EQ(RunPlayerInfoCommand(args, root_ / "a"), 2);
  EXPECT_EQ(RunPlayerInfoCommand({"export", (root_ / "out.json").string()}, root_ / "nowhere"), 1);
  // An export from a directory that does not exist must not create it.
  EXPECT_FALSE(std::filesystem::exists(root_ / "nowhere"));
  EXPECT_EQ(RunPlayerInfoCommand({"import", (root_ / "missing.json").string()}, root_ / "a"), 1);
}

TEST_F(ServiceTest, RacingThreadsShareOneInstanceOfEach) {
  Restart();
  // The count of initialized lines at the end must cover only the race below.
  ampere::Log::ClearHistory();
  constexpr int kThreads = 8;
  // Holds each thread until all eight have arrived, so that their first calls to Instance overlap
  // as closely as possible.
  std::latch go(kThreads);
  // Sized up front, with three slots per thread (thread 2 writes 6 to 8), so the threads need no
  // lock and the vector never moves.
  std::vector<const void*> seen(kThreads * 3);
  std::vector<std::thread> threads;
  // The index t is copied because the loop goes on changing it; the rest is captured by reference,
  // which holds because the threads are joined before the locals go.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      go.arrive_and_wait();
      seen[t * 3] = &RuvoInfoIAPManager::Instance();
      seen[t * 3 + 1] = &RuvoInfoGameProgressionManager::Instance();
      seen[t * 3 + 2] = &RuvoInfoService::Instance();
    });
  for (auto& th : threads) th.join();
  for (int t = 1; t < kThreads; ++t)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(seen[t * 3 + k], seen[k]);
  // Equal addresses alone would not rule out a second object built and thrown away; a single log
  // line does.
  EXPECT_EQ(LinesWith(LogLevel::Debug, "RuvoInfoIAPManager: initialized"), 1);
}

TEST_F(ServiceTest, PublisherSdkFeedsTheProgressionRecord) {
  RuvoInfoPublisherFeed::Attach(*sdk_);
  sdk_->StartSession();
  sdk_->StartSession();  // set up twice in one run: still one session
  sdk_->OnAnalyticsEvent("missionStarted", {{"missionID", "12"}, {"missionStartedType", "normal"}});
  sdk_->OnAnalyticsEvent("missionFailed", {{"missionID", "12"}});
  sdk_->OnAnalyticsEvent("missionFailed", {{"missionID", "12"}});
  sdk_->OnAnalyticsEvent("missionStarted", {{"missionID", "twelve"}});  // not a number: not recorded
  sdk_->OnAnalyticsEvent("rvClicked", {{"location", "LevelFailed"}});
  auto& s = RuvoInfoService::Instance();
  // Still 12: neither the malformed mission start nor the unrelated click has changed the record.
  EXPECT_EQ(s.GetCurrentMissionID(), 12);
  EXPECT_EQ(s.GetMissionFailedStreak(), 2);
  EXPECT_EQ(s.CountSessionStartsToday(), 1);
  EXPECT_EQ(s.GetDistinctMissionIDs(0), 1);
  sdk_->OnAnalyticsEvent("missionCompleted", {{"missionID", "12"}});
  EXPECT_EQ(s.GetMissionFailedStreak(), 0);
  // Detaches the feed before TearDown resets the records and destroys the SDK.
  sdk_->SetPlayerInfoFeed(nullptr);
}

}  // namespace
}  // namespace Korrin::ZelkPlugins
