/*
 * Checks the offline publisher SDK and the ring of breadcrumbs that a crash writes out. The SDK
 * keeps its own clock, so tests configure it, call Setup or show an advert, then move time with
 * Advance and count the callbacks; one test lets a TestWorld's frames move that clock through the
 * current-SDK slot instead. Configuration cases go through real files and are judged by both the
 * values read and the logged errors. The log history, the current SDK and the ring outlive a
 * single test, so tests clear or reset them. Crash cases run in forked children, and the parent
 * reads the file each child leaves.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/tween.h"
#include "services/publisher/breadcrumb_ring.h"
#include "services/publisher/offline_publisher_sdk.h"
#include "tests/support/test_world.h"

namespace ampere::services {
namespace {

using testing::TempDir;

// A file that cannot be opened reads as no text instead of throwing, so a missing file shows up as
// a failed comparison in the caller.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fragment may stand anywhere in the line, but only lines at Error level count: the same text
// logged as a warning does not match.
bool LoggedError(const std::string& fragment) {
  for (auto& l : Log::History())
    if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

TEST(OfflineSdkConfig, BadFilesGiveZerosAndNameTheProblem) {
  struct Case {
    const char* name;
    const char* shipped;  // null: no file
    const char* override_;
    const char* error;  // fragment of the one error line; null: none
    int poolMechanic;
  };
  // A fault in either file drops the whole configuration, not just the bad part. In "broken
  // override" the shipped file says 1 and is valid, yet the switch reads 0, because "[1]" parses
  // as JSON but is not an object.
  const Case cases[] = {
      {"good", R"({"remote": {"pool_mechanic": 1}})", nullptr, nullptr, 1},
      {"missing", nullptr, nullptr, "remote_config.json: cannot be read", 0},
      {"broken", R"({"remote": {)", nullptr, "not valid JSON", 0},
      {"wrong type", R"({"remote": {"pool_mechanic": "yes"}})", nullptr, "field \"remote.pool_mechanic\"", 0},
      {"bad section", R"({"rewarded": {"ready": 1}})", nullptr, "field \"rewarded.ready\"", 0},
      {"override wins", R"({"remote": {"pool_mechanic": 1, "rv_shield": 1}})",
       R"({"remote": {"pool_mechanic": 0}})", nullptr, 0},
      {"broken override", R"({"remote": {"pool_mechanic": 1}})", "[1]", "sdk.json: expected a JSON object",
       0},
  };
  // Each case gets its own folder and a cleared log, so an error from one case cannot satisfy or
  // spoil the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    Log::SetQuiet(true);
    Log::ClearHistory();
    if (c.shipped) std::ofstream(dir.path() / "remote_config.json") << c.shipped;
    // Stays unset when the case has no override, which is different from naming an override file
    // that does not exist.
    std::optional<std::filesystem::path> over;
    if (c.override_) {
      over = dir.path() / "sdk.json";
      std::ofstream(*over) << c.override_;
    }
    OfflinePublisherSdk sdk(LoadOfflineSdkConfig(dir.path() / "remote_config.json", over));
    if (c.error) {
      EXPECT_TRUE(LoggedError(c.error)) << "expected an error with: " << c.error;
      EXPECT_TRUE(LoggedError("every remote switch reads 0"));
    } else {
      EXPECT_FALSE(LoggedError(""));
    }
    sdk.Setup();
    // Steps by the configured delay itself, so the test holds whatever the default delay is.
    sdk.Advance(sdk.config().readyDelaySeconds);
    ASSERT_TRUE(sdk.IsRemoteReady()) << "the ready event comes whatever the file";
    EXPECT_EQ(sdk.GetRemoteInt("pool_mechanic", 0), c.poolMechanic);
  }
}

// Without a delay the switches count from the set-up itself: a scene that sets the SDK up at
// wake-up reads them in that same wake-up.
TEST(OfflineSdk, NoDelayIsReadyAtSetup) {
  OfflineSdkConfig config;
  config.readyDelaySeconds = 0;
  config.remote["pool_mechanic"] = 1;
  OfflinePublisherSdk sdk(config);
  int raised = 0;
  // The handler has to be added before Setup: with no delay the event is raised inside that call.
  sdk.OnRemoteReady.Add([&] { ++raised; });
  sdk.Setup();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(sdk.GetRemoteInt("pool_mechanic", 0), 1);
  sdk.Setup();
  sdk.Advance(1);
  EXPECT_EQ(raised, 1) << "raised once";
}

TEST(OfflineSdk, ReadyEventOnceAfterTheDelaySinceSetup) {
  OfflineSdkConfig config;
  config.readyDelaySeconds = 1.0;
  config.remote["rv_shield"] = 1;
  OfflinePublisherSdk sdk(config);
  int raised = 0;
  sdk.OnRemoteReady.Add([&] { ++raised; });
  // Five seconds would be well past the one-second delay if time before Setup counted.
  sdk.Advance(5);  // not set up yet: its clock has not started
  EXPECT_EQ(raised, 0);
  sdk.Setup();
  sdk.Setup();  // asked again by a later scene: harmless
  sdk.Advance(0.5);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(sdk.GetRemoteInt("rv_shield", 0), 0) << "not ready: the default";
  // The two halves add up to exactly 1.0, so this also pins the boundary: the event comes when the
  // delay is reached, not only once it is passed.
  sdk.Advance(0.5);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(sdk.GetRemoteInt("rv_shield", 0), 1);
  EXPECT_EQ(sdk.GetRemoteInt("absent", 7), 7);
  int late = 0;
  sdk.OnRemoteReady.Add([&] { ++late; });
  sdk.Setup();
  sdk.Advance(10);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(late, 0) << "a handler added after the event is not called";
}

TEST(OfflineSdk, AdvertsResolveByConfiguration) {
  struct Case {
    bool ready, watched;
    bool shown;
    int callbacks;
    bool earned;
  };
  // Ready but not watched still ends with one callback, carrying false. Not ready means Show
  // returns false and the callback never runs, so the caller must not wait for it.
  const Case rewarded[] = {
      {true, true, true, 1, true}, {true, false, true, 1, false}, {false, true, false, 0, false}};
  for (const Case& c : rewarded) {
    SCOPED_TRACE(::testing::Message() << "rewarded ready=" << c.ready << " watched=" << c.watched);
    OfflineSdkConfig config;
    config.rewardedReady = c.ready;
    config.rewardedWatched = c.watched;
    OfflinePublisherSdk sdk(config);
    EXPECT_EQ(sdk.IsRewardedReady(), c.ready);
    int calls = 0;
    bool earned = false;
    EXPECT_EQ(sdk.ShowRewarded("Skip Level", [&](bool e) { ++calls, earned = e; }), c.shown);
    EXPECT_EQ(calls, 0) << "the video ends later, not inside Show";
    // About two seconds in small steps: enough for the video to end, with steps left over that
    // would expose a second callback.
    for (int i = 0; i < 10; ++i) sdk.Advance(0.2);
    EXPECT_EQ(calls, c.callbacks);
    EXPECT_EQ(earned, c.earned);
  }
  for (bool ready : {true, false}) {
    SCOPED_TRACE(::testing::Message() << "interstitial ready=" << ready);
    OfflineSdkConfig config;
    config.interstitialReady = ready;
    OfflinePublisherSdk sdk(config);
    int continued = 0;
    // Unlike a rewarded video, an interstitial that is not ready still runs its continuation,
    // though Show returns false. A caller that also continued by itself on false would go on
    // twice.
    EXPECT_EQ(sdk.ShowInterstitial("LevelFailed", [&] { ++continued; }), ready);
    for (int i = 0; i < 10; ++i) sdk.Advance(0.2);
    EXPECT_EQ(continued, 1) << "play goes on once, advert or not";
  }
}

// Inside a frame the SDK's clock runs before the tweens: what a video's end starts moves in that
// same frame, as a tween started in Update does, instead of standing still for one frame.
TEST(OfflineSdk, ATweenAVideosEndStartsMovesInThatFrame) {
  testing::TestWorld w;
  OfflinePublisherSdk sdk(OfflineSdkConfig{});
  platform::PublisherSdk::SetCurrent(&sdk);
  Object* box = w->CreateObject("Box");
  long long endedOn = -1;
  ASSERT_TRUE(sdk.ShowRewarded("Skip Level", [&](bool) {
    endedOn = w->frameCount();
    tween::Move(box->transform(), {10, 0, 0}, 1);
  }));
  // Stepping stops once the callback has run, so the check below sees the box as that very frame
  // left it. A tween first moved in the next frame would still be at x = 0.
  ASSERT_TRUE(w.StepUntil([&] { return endedOn >= 0; }, 2));
  EXPECT_GT(box->transform().position().x, 0.0f);
  // The SDK is a local of this test, so the slot must be emptied before it goes out of scope.
  platform::PublisherSdk::SetCurrent(nullptr);
}

TEST(OfflineSdk, AnalyticsKeptInOrderAndAppendedAsJsonLines) {
  TempDir dir;
  OfflinePublisherSdk sdk;
  sdk.SetDataDir(dir.path());
  sdk.LogEvent(2, "missionStarted", Json{{"missionID", 3}, {"missionStartedType", "New"}}, false, false);
  sdk.LogCustomEvent("rvClicked", Json{{"location", "Skip Level"}, {"adReady", 1}, {"lastMissionID", 3}});
  ASSERT_EQ(sdk.analytics().size(), 2u);
  // The parameters come out in the order they were given, not sorted by name: "location" stays
  // ahead of "adReady".
  EXPECT_EQ(sdk.analytics()[1].dump(),
            R"({"event":"rvClicked","params":{"location":"Skip Level","adReady":1,"lastMissionID":3}})");
  std::string file = ReadFile(dir.path() / "analytics.jsonl");
  EXPECT_EQ(file, sdk.analytics()[0].dump() + "\n" + sdk.analytics()[1].dump() + "\n");
}

TEST(OfflineSdk, ALongSessionKeepsAnalyticsBounded) {
  TempDir dir;
  OfflinePublisherSdk sdk;
  sdk.SetDataDir(dir.path());
  const Json params{{"missionID", 123456}, {"missionStartedType", std::string(200, 'x')}};
  // Each line is about 280 bytes, so dividing by 250 gives somewhat more than three full files and
  // forces the log to rotate more than once.
  const size_t events = 3 * OfflinePublisherSdk::kAnalyticsFileBytes / 250;  // three files' worth
  for (size_t i = 0; i < events; ++i) sdk.LogCustomEvent("missionStarted", params);
  EXPECT_LE(sdk.analytics().size(), OfflinePublisherSdk::kAnalyticsInMemory);
  // The lower bound allows old events to be dropped in batches, but not more than about a tenth of
  // the limit at a time.
  EXPECT_GE(sdk.analytics().size(), OfflinePublisherSdk::kAnalyticsInMemory * 9 / 10);
  auto size = [&](const char* name) { return std::filesystem::file_size(dir.path() / name); };
  EXPECT_LE(size("analytics.jsonl"), OfflinePublisherSdk::kAnalyticsFileBytes);
  EXPECT_LE(size("analytics.jsonl.1"), OfflinePublisherSdk::kAnalyticsFileBytes);
  EXPECT_GT(size("analytics.jsonl.1"), OfflinePublisherSdk::kAnalyticsFileBytes * 9 / 10);
  // Rotation cuts between whole lines.
  std::string newest = ReadFile(dir.path() / "analytics.jsonl");
  // All the events are identical, so the first line of the newest file must equal the last event
  // in memory. A line split by the rotation would leave a fragment here.
  EXPECT_EQ(newest.substr(0, newest.find('\n')), sdk.analytics().back().dump());
}

// Recurses until the stack runs out (the handler then has no stack but its own).
int Deeper(int depth) {
  // Volatile, so the compiler must keep the array and every call really uses up 4 KB of stack.
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == -1) return 0;
  // Reading the frame after the call keeps this from being turned into a loop, which would never
  // exhaust the stack.
  return Deeper(depth + 1) + frame[0];
}

TEST(Breadcrumbs, RingKeepsTheLastAndACrashWritesThem) {
  BreadcrumbRing::Clear();
  // Five more than the ring holds, so crumbs 0 to 4 are pushed out and "crumb 5" becomes the
  // oldest.
  for (int i = 0; i < BreadcrumbRing::kCapacity + 5; ++i) BreadcrumbRing::Add("crumb " + std::to_string(i));
  auto lines = BreadcrumbRing::Lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(BreadcrumbRing::kCapacity));
  EXPECT_EQ(lines.front(), "crumb 5");
  EXPECT_EQ(lines.back(), "crumb " + std::to_string(BreadcrumbRing::kCapacity + 4));

  // An abort ends the process as it would have; a fault goes on to the handler there was before
  // (the default, or a sanitizer's report).
  struct Case {
    const char* name;
    int signal;
    int fault;  // 0: none, 1: a write to the zero page, 2: a stack overflow
  };
  const Case cases[] = {{"abort", SIGABRT, 0}, {"fault", SIGSEGV, 1}, {"stack overflow", SIGSEGV, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir.path() / "crash.txt";
    BreadcrumbRing::Clear();
    // Added before the fork, so the child starts with its own copy of both crumbs. The second
    // holds a line break, which the crash file must show as a space to keep one crumb per line.
    BreadcrumbRing::Add("before the crash");
    BreadcrumbRing::Add(std::string("two\nlines"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int quiet = open("/dev/null", O_WRONLY);  // a sanitizer's report of the fault is expected
      dup2(quiet, 2);
      BreadcrumbRing::SetCrashFile(file);
      BreadcrumbRing::InstallCrashHandler();
      if (c.fault == 2) Deeper(0);
      if (c.fault == 1) {
        // Volatile hides the constant address from the compiler, which could otherwise reason
        // about the bad write and change or drop it.
        volatile uintptr_t address = 16;  // the zero page: never mapped
        volatile int* nowhere = reinterpret_cast<volatile int*>(address);
        *nowhere = 1;
      }
      // The abort case comes straight here. A fault case gets here only if its fault did not end
      // the process, and then the file would name the wrong signal.
      std::raise(SIGABRT);
      // Leaves without returning into the test runner, which the child shares with its parent
      // after the fork. Status 0 is the one ending the parent rejects for every case.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Only the abort has a fixed ending. After a fault a sanitizer may exit with a code of its own
    // instead of dying by the signal, so those cases are held just to not exiting with 0.
    if (!c.fault) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    }
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the process still ends";
    // Compared whole, so extra or missing lines fail too. The child has been waited for, so
    // nothing is still being written.
    EXPECT_EQ(ReadFile(file),
              "crash: signal " + std::to_string(c.signal) + "\nbefore the crash\ntwo lines\n");
  }
  BreadcrumbRing::Clear();
}

}  // namespace
}  // namespace ampere::services
