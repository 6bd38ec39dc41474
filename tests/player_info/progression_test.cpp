/*
 * Drives the one shared progression record through mission starts, failures, completions and
 * sessions, under a clock that the tests move by hand. Each start is dated from that clock, so the
 * time is set before the call it should apply to. Restart() then has the record built again from
 * the store, which separates what is saved (the mission list, the current mission, the session
 * count and its day) from the failure streak, which is not. Since Restart() replaces the record,
 * the tests ask Instance() again afterwards.
 */
#include "game/player_info/ruvo_info_game_progression_manager.h"
#include "player_info_fixture.h"

namespace Korrin::ZelkPlugins {
namespace {

using Progression = RuvoInfoGameProgressionManager;
using ampere::LogLevel;

// A day number packs two-digit year, month and day into one integer, so 14 March 2025 is 250314.
// Going back must happen on the calendar before packing: 7 days before 250303 is 250224, while
// plain subtraction would give 250296, which is no date.
TEST_F(PlayerInfoTest, DayNumbersAreLocalCalendarDays) {
  struct Case {
    long long now;
    int daysAgo;
    int expected;
  };
  const Case cases[] = {
      {LocalMillis(2025, 3, 14, 10, 0), 0, 250314}, {LocalMillis(2025, 3, 14, 10, 0), 7, 250307},
      {LocalMillis(2025, 3, 3, 0, 5), 7, 250224},    // across a month end
      {LocalMillis(2024, 3, 1, 12, 0), 1, 240229},   // a leap day
      {LocalMillis(2025, 1, 1, 0, 30), 1, 241231},   // across a year end
      {LocalMillis(2025, 3, 15, 0, 30), 0, 250315},  // 23:30 UTC is already tomorrow at UTC+1
      {LocalMillis(2009, 6, 5, 8, 0), 0, 90605},     // leading zero of the year dropped
  };
  for (const Case& c : cases) {
    RuvoInfoClock::SetNow(c.now);
    EXPECT_EQ(RuvoInfoClock::DayNumber(c.daysAgo), c.expected)
        << RuvoInfoClock::ToDateTime(c.now, true).ToString();
  }
}

TEST_F(PlayerInfoTest, MissionStartedAgainMovesItsEntryToTheNewDay) {
  SetLocal(2025, 3, 14, 9, 0);
  Progression::Instance().TrackMissionStarted(7);
  SetLocal(2025, 3, 15, 9, 0);
  Progression::Instance().TrackMissionStarted(8);
  SetLocal(2025, 3, 16, 9, 0);
  Progression::Instance().TrackMissionStarted(7);
  // The first entry for 7, dated 250314, is gone rather than kept beside the new one, and the list
  // runs from the oldest latest start to the newest.
  const std::vector<MissionEntry> expected{{8, 250315}, {7, 250316}};
  EXPECT_EQ(Progression::Instance().Missions(), expected);
  EXPECT_EQ(Progression::Instance().GetCurrentMissionID(), 7);

  Restart();  // the list and the current mission come back from the store
  EXPECT_EQ(Progression::Instance().Missions(), expected);
  EXPECT_EQ(Progression::Instance().GetCurrentMissionID(), 7);
  // Pins the exact stored text, key names and order included, because lists already saved have to
  // stay readable.
  EXPECT_EQ(store_->GetString("RuvoInfoCurrentMissionArray"),
            R"({"missions":[{"missionId":8,"date":250315},{"missionId":7,"date":250316}]})");
}

TEST_F(PlayerInfoTest, TheListKeepsTheHundredMostRecentMissions) {
  for (int i = 0; i < 100; ++i) {
    // One day in milliseconds per mission. The LL matters: in 32-bit int the product would
    // overflow from i = 25 on.
    RuvoInfoClock::SetNow(LocalMillis(2025, 1, 1, 12, 0) + i * 86400000LL);
    Progression::Instance().TrackMissionStarted(i + 1);
  }
  ASSERT_EQ(Progression::Instance().Missions().size(), 100u);
  Progression::Instance().TrackMissionStarted(1);  // same day as mission 100: still 100 entries
  // The list is now 2 to 100 followed by 1. Adding 500 makes 101 entries, so the front one, 2, is
  // dropped, while 1 stays because it was started again.
  Progression::Instance().TrackMissionStarted(500);
  auto missions = Progression::Instance().Missions();
  ASSERT_EQ(missions.size(), 100u);
  EXPECT_EQ(missions.front().missionId, 3);  // 2 was the oldest left after 1 moved up
  EXPECT_EQ(missions.back().missionId, 500);
}

TEST_F(PlayerInfoTest, DistinctMissionsCountTheDaysAskedFor) {
  struct Start {
    int daysAgo, missionId;
  };
  for (Start s :
       {Start{10, 1}, Start{8, 2}, Start{7, 3}, Start{3, 4}, Start{3, 3}, Start{0, 5}, Start{0, 6}}) {
    RuvoInfoClock::SetNow(LocalMillis(2025, 3, 14, 10, 0) - s.daysAgo * 86400000LL);
    Progression::Instance().TrackMissionStarted(s.missionId);
  }
  // Later on the same day, to show that whole calendar days count and not spans of 24 hours: a
  // start three days ago at 10:00 is 3 days and 13 hours old, yet still falls within 3 days.
  SetLocal(2025, 3, 14, 23, 0);
  // Mission 3 moved to three days ago; 7 days back reaches 250307 inclusive.
  const std::pair<int, int> cases[] = {{0, 2}, {3, 4}, {7, 4}, {8, 5}, {30, 6}};
  for (auto [days, expected] : cases)
    EXPECT_EQ(Progression::Instance().GetDistinctMissionIDs(days), expected) << days;
}

TEST_F(PlayerInfoTest, SessionsAreCountedPerDay) {
  SetLocal(2025, 3, 14, 8, 0);
  Progression::Instance().OnNewSessionStarted();
  EXPECT_EQ(Progression::Instance().CountSessionStartsToday(), 1);
  Progression::Instance().OnNewSessionStarted();
  EXPECT_EQ(Progression::Instance().CountSessionStartsToday(), 2);

  Restart();  // same day: the stored count holds
  EXPECT_EQ(Progression::Instance().CountSessionStartsToday(), 2);

  SetLocal(2025, 3, 15, 0, 10);                                     // a running game crosses midnight
  EXPECT_EQ(Progression::Instance().CountSessionStartsToday(), 2);  // not compared with the date
  // The day saved with the count is 250314 and today is 250315, so this start begins again at 1
  // instead of going to 3.
  Progression::Instance().OnNewSessionStarted();
  EXPECT_EQ(Progression::Instance().CountSessionStartsToday(), 1);
  EXPECT_EQ(store_->GetInt("RuvoInfoSessionLastDay"), 250315);

  SetLocal(2025, 3, 17, 9, 0);
  Restart();  // a later day: nothing counted yet
  EXPECT_EQ(Progression::Instance().CountSessionStartsToday(), 0);
}

TEST_F(PlayerInfoTest, FailedStreakGrowsUntilANewMissionCompletionOrSession) {
  auto& p = Progression::Instance();
  p.TrackMissionStarted(5);
  p.TrackMissionFailed();
  p.TrackMissionFailed();
  p.TrackMissionStarted(5);  // a retry of the current mission keeps the streak
  EXPECT_EQ(p.GetMissionFailedStreak(), 2);
  EXPECT_EQ(
      LinesWith(LogLevel::Debug, "missionID 5 is the same as current. Not resetting mission failed streak."),
      1);
  p.TrackMissionStarted(6);
  EXPECT_EQ(p.GetMissionFailedStreak(), 0);
  EXPECT_EQ(LinesWith(LogLevel::Debug, "Changing mission from 5 to 6. Resetting mission failed streak."), 1);
  p.TrackMissionFailed();
  p.TrackMissionComplete();
  EXPECT_EQ(p.GetMissionFailedStreak(), 0);
  // Fails once more before each event that should clear the streak, so the 0 that follows can't be
  // left over from the previous reset.
  p.TrackMissionFailed();
  p.OnNewSessionStarted();
  EXPECT_EQ(p.GetMissionFailedStreak(), 0);
  p.TrackMissionFailed();
  Restart();  // the streak lives in memory only
  EXPECT_EQ(Progression::Instance().GetMissionFailedStreak(), 0);
}

TEST_F(PlayerInfoTest, UnreadableStoredMissionsGiveAnEmptyListThatTheNextSaveReplaces) {
  struct Case {
    const char* stored;
    size_t entries;
  };
  // In the last row the first element has a string for its id and the third is a bare number; only
  // mission 8 is well formed, so one entry survives and the bad ones don't discard the whole list.
  const Case cases[] = {
      {R"({"missions":[{"missionId":7,"da)", 0},  // truncated
      {R"({"missions":5})", 0},                   // wrong shape
      {R"([1,2,3])", 0},                          // not an object
      {R"({"missions":[{"missionId":"7","date":250314},{"missionId":8,"date":250313}, 4]})",
       1},  // wrong types
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    store_->SetString("RuvoInfoCurrentMissionArray", c.stored);
    // Clears the log so that the count below sees only what reading this row's text reports.
    ampere::Log::ClearHistory();
    Restart();
    EXPECT_EQ(Progression::Instance().Missions().size(), c.entries);
    EXPECT_GE(LinesWith(LogLevel::Error, "ReadInitialData") + LinesWith(LogLevel::Warning, "ReadInitialData"),
              1);
    // Mission 9 is in none of the rows, so it adds exactly one entry. The restart after it proves
    // that the save replaced the bad text with a list that can be read.
    Progression::Instance().TrackMissionStarted(9);
    Restart();
    EXPECT_EQ(Progression::Instance().Missions().size(), c.entries + 1);
  }
  store_->SetInt("RuvoInfoCurrentMissionArray", 3);  // stored with another type
  Restart();
  EXPECT_TRUE(Progression::Instance().Missions().empty());
}

}  // namespace
}  // namespace Korrin::ZelkPlugins
