// The random player counts a run by its first outcome: a level lost and then skipped with the fail
// panel's video is a loss, though the skip completes the mission.
#include <gtest/gtest.h>

#include "apps/ampere-monkey/monkey_run.h"
#include "tests/support/test_world.h"

namespace ampere::monkey {
namespace {

TEST(RandomPlayer, ALossSkippedWithTheVideoCountsAsALoss) {
  testing::TempDir dir;
  // One tap sets the plug going and none turns it: it runs off its first leg.
  RunResult run = PlayOnce(dir.path(), "Level10", 1, 60,
                           "@0.5 tap 540 1200\nwait 5\nclick Canvas/FailPanel/SkipButton\nwait 3\n");
  EXPECT_EQ(run.outcome, Outcome::Fail) << run.violation;
}

}  // namespace
}  // namespace ampere::monkey
