// The game timer's fixed steps, the system timer and the engine's frame clock,
// all on an injected clock.

#include <gtest/gtest.h>

#include <memory>

#include "clock.h"
#include "engine.h"
#include "gametimer.h"
#include "timer.h"

namespace {

// A pending time of 0.025 s gives two due steps, since 0.025 and 0.015 are more than 0.01 but
// 0.005 is not. The two steps leave 0.005 pending and count two ticks.
TEST(GameTimer, FixedStepsOfOneHundredth)
{
    GAMETIMER timer;
    timer.AdvanceTimer(0.025f);
    int steps = 0;
    // Consume takes one step off the pending time and Count adds one tick, so both run for each
    // step.
    while (timer.IsTimerStepDue()) {
        timer.ConsumeTimerStep();
        timer.CountTimerStep();
        ++steps;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(timer.GetTimerTicks(), 2);
    EXPECT_NEAR(timer.GetPending(), 0.005f, 1e-6);

    // Exactly one step pending is not yet due (strictly more is needed).
    GAMETIMER exact;
    exact.AdvanceTimer(0.01f);
    EXPECT_FALSE(exact.IsTimerStepDue());

    // Setting the tick count also clears the pending time.
    timer.SetTimerTicks(0);
    EXPECT_EQ(timer.GetPending(), 0.0f);
}

// Twenty advances of 0.1 s add up to the 2 s glide time, so the factor reaches its target of 0 and
// stays there after further advances.
TEST(GameTimer, FactorGlidesToTargetAndStays)
{
    GAMETIMER timer;
    timer.ChangeTimeFactor(0.0f, 2.0f);
    for (int i = 0; i < 20; ++i)
        timer.AdvanceTimer(0.1f);
    EXPECT_EQ(timer.GetTimeFactor(), 0.0f);
    EXPECT_TRUE(timer.IsTimerPaused());
    timer.AdvanceTimer(0.1f);
    EXPECT_EQ(timer.GetTimeFactor(), 0.0f);
    // Paused: a step is always due but takes nothing and counts nothing.
    float pending = timer.GetPending();
    EXPECT_TRUE(timer.IsTimerStepDue());
    timer.ConsumeTimerStep();
    timer.CountTimerStep();
    EXPECT_EQ(timer.GetPending(), pending);
    // While paused, time passes through unchanged. Otherwise it is divided by the factor, as with
    // 3.0 / 2.0 = 1.5 below.
    EXPECT_EQ(timer.ToGameTime(3.0f), 3.0f);

    GAMETIMER up;
    up.SetTimeFactor(0.5f);
    up.ChangeTimeFactor(2.0f, 1.0f);
    up.AdvanceTimer(5.0f);  // overshoots, clamped to the target
    EXPECT_EQ(up.GetTimeFactor(), 2.0f);
    EXPECT_FLOAT_EQ(up.ToGameTime(3.0f), 1.5f);
}

TEST(GameTimerDeathTest, NegativeFactorsAndGlideTimes)
{
    GAMETIMER timer;
    EXPECT_EXIT(timer.SetTimeFactor(-1.0f), testing::ExitedWithCode(255), "factor >= 0.0");
    EXPECT_EXIT(timer.ChangeTimeFactor(1.0f, 0.0f), testing::ExitedWithCode(255), "time > 0");
}

// Installs a manual clock for every PERFTIMER. The teardown deletes any SystemTimer a test
// created, then uninstalls the clock before the fixture and its clock are destroyed.
class ClockTest : public testing::Test {
protected:
    void SetUp() override { SetClock(&clock); }
    void TearDown() override
    {
        delete SystemTimer;
        SystemTimer = nullptr;
        SetClock(nullptr);
    }
    ManualClock clock;
};

TEST_F(ClockTest, ElapsedSecondsAndProfileItems)
{
    PERFTIMER timer;
    // The clock advances in milliseconds, so 250 reads as 0.25 s. The next call measures only from
    // the previous call, so it reads 0.
    clock.Advance(250);
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 0.25f);
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 0.0f);

    int32_t id = timer.StartProfiling("draw");
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(timer.IsBeingProfiled("draw"));
    // On this clock a profile item's ticks are microseconds: 1500 microseconds gives 1500 ticks.
    clock.AdvanceMicroseconds(1500);
    timer.StopProfiling(id);
    EXPECT_FALSE(timer.IsBeingProfiled("draw"));
    EXPECT_EQ(timer.GetProfileItem(id).Ticks, 1500);
    EXPECT_EQ(timer.StartProfiling("draw"), 0);  // same item again
    timer.StopProfiling(0);
    timer.ResetProfiling();
    EXPECT_EQ(timer.GetNumProfileItems(), 0);

    // Each new name takes the next free id. Once all MAX_PROFILE_ITEMS are used, a further name
    // gets -1 instead of a fatal error.
    for (int i = 0; i < MAX_PROFILE_ITEMS; ++i)
        EXPECT_EQ(timer.StartProfiling("item" + std::to_string(i)), i);
    EXPECT_EQ(timer.StartProfiling("one too many"), -1);
}

TEST_F(ClockTest, ProfilingMisuseIsFatal)
{
    PERFTIMER timer;
    timer.StartProfiling("x");
    EXPECT_EXIT(timer.StartProfiling("x"), testing::ExitedWithCode(255), "State is already being profiled!\nname = x");
    // With one item, id 5 is out of range.
    EXPECT_EXIT(timer.StopProfiling(5), testing::ExitedWithCode(255), "id >= 0 && id < NumProfileItems");
}

TEST_F(ClockTest, FrameClockAveragesAndCaps)
{
    SystemTimer = new PERFTIMER;
    auto owner = std::make_unique<RenderEngine>(nullptr, 0, "test", STARTUP_NORMAL);
    RenderEngine& engine = *owner;
    // Before any update, the engine reports 0.05 s and 20 frames per second.
    EXPECT_FLOAT_EQ(engine.GetFrameTime(), 0.05f);
    EXPECT_EQ(engine.GetFrameRate(), 20);

    clock.Advance(20);
    engine.UpdateFrameTime();
    clock.Advance(30);
    engine.UpdateFrameTime();
    // A rate of 40 matches the mean of the 20 ms and 30 ms frames (0.025 s). The frame time is the
    // latest reading of 0.030 s.
    EXPECT_EQ(engine.GetFrameRate(), 40);
    EXPECT_FLOAT_EQ(engine.GetFrameTime(), 0.030f);

    clock.Advance(250);
    engine.UpdateFrameTime();
    EXPECT_FLOAT_EQ(engine.GetFrameTime(), 0.1f);  // readers get at most 0.1 s
    // The stored field keeps the raw 0.25 s reading.
    EXPECT_FLOAT_EQ(engine.FrameTime, 0.25f);

    engine.UpdateFrameTime();  // a zero reading counts as 0.025 s
    EXPECT_FLOAT_EQ(engine.GetFrameTime(), 0.025f);

    // A value of 2.0 is stored as 0.5. The next update leaves it in place, and the one after takes
    // the 40 ms reading.
    engine.SetFrameTime(2.0f);
    EXPECT_FLOAT_EQ(engine.FrameTime, 0.5f);
    clock.Advance(40);
    engine.UpdateFrameTime();  // skipped once: the forced time stays
    EXPECT_FLOAT_EQ(engine.FrameTime, 0.5f);
    clock.Advance(40);
    engine.UpdateFrameTime();
    EXPECT_FLOAT_EQ(engine.FrameTime, 0.04f);
}

// Updating the frame time while a scene is in progress is fatal.
TEST_F(ClockTest, FrameTimeUpdateInsideFrameIsFatal)
{
    SystemTimer = new PERFTIMER;
    auto owner = std::make_unique<RenderEngine>(nullptr, 0, "test", STARTUP_NORMAL);
    RenderEngine& engine = *owner;
    engine.SceneInProgress = 1;
    EXPECT_EXIT(engine.UpdateFrameTime(), testing::ExitedWithCode(255), "SceneInProgress == 0");
}

}  // namespace
