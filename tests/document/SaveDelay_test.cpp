/*
 * Checks how long the autosave waits after each change, by feeding SaveDelay a run of change times
 * and comparing the delays it returns. One policy object serves a whole run, because a delay
 * depends on when the current wait began, so changes must go in by order of arrival.
 */
#include "document/SaveDelay.h"
#include "RowName.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const QDateTime start{QDate(2026, 12, 15), QTime(9, 0)};

struct ChangeRun {
    const char* name;
    std::vector<int> changesAt; // milliseconds after start
    std::vector<int> delays;
};

// The autosave's timing: a one-second pause, at most ten seconds.
class AutosaveDelays : public ::testing::TestWithParam<ChangeRun> {};

TEST_P(AutosaveDelays, PauseOrDeadline)
{
    SaveDelay policy(1000, 10000);
    std::vector<int> delays;
    for (int at : GetParam().changesAt)
        delays.push_back(policy.delayAfterChange(start.addMSecs(at)));
    EXPECT_EQ(delays, GetParam().delays);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AutosaveDelays,
    ::testing::Values(
        ChangeRun{"one-change-waits-for-a-pause", {0}, {1000}},
        ChangeRun{"steady-typing-is-saved-within-ten-seconds",
                  {0, 3000, 6000, 9500, 9900, 10000, 12000},
                  {1000, 1000, 1000, 500, 100, 0, 0}},
        ChangeRun{"clock-set-back-starts-a-new-wait", {0, 9000, -60000, -50500}, {1000, 1000, 1000, 500}},
        ChangeRun{"clock-moved-forward-saves-at-once", {0, 3600000}, {1000, 0}}),
    rowName<ChangeRun>);

TEST(SaveDelayTest, ResetStartsTheWaitAgain)
{
    SaveDelay policy(1000, 10000);
    policy.delayAfterChange(start);
    policy.reset();
    // This answer would be 1000 without the reset too; the next one proves it, since 18 seconds is
    // past the first deadline. Counted from 9 seconds, 18.7 leaves 300.
    EXPECT_EQ(policy.delayAfterChange(start.addSecs(9)), 1000);
    EXPECT_EQ(policy.delayAfterChange(start.addSecs(18)), 1000);
    EXPECT_EQ(policy.delayAfterChange(start.addMSecs(18700)), 300);
}

} // namespace
