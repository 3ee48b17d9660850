#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace gm {
namespace {

TEST(Time, ScalesGameTimeAndDoesNotDriftOverALongRun) {
    Time::Reset();
    Time::SetTimeScale(0.5f);
    Time::BeginFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "time never runs backwards";

    // An hour of headless frames at 60 per second.
    Time::Reset();
    for (int i = 0; i < 60 * 3600; ++i) Time::BeginFrame(1.0f / 60);
    EXPECT_NEAR(Time::time(), 3600.0f, 0.01f);
    EXPECT_NEAR(Time::unscaledTime(), 3600.0f, 0.01f);
    Time::Reset();
}

TEST(Time, PlayGoesOnOnlyWhenTheLastPauseIsGivenBackAtTheScaleSetBefore) {
    Time::Reset();
    Time::SetTimeScale(0.5f);
    Time::HoldPause();  // a panel
    Time::HoldPause();  // an advert over it
    Time::ReleasePause();
    Time::BeginFrame(0.1f);
    EXPECT_EQ(Time::deltaTime(), 0.0f) << "one hold is still there";
    Time::ReleasePause();
    Time::ReleasePause();  // a stray give-back leaves no credit behind
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    Time::HoldPause();
    EXPECT_TRUE(Time::paused());
    Time::Reset();
    EXPECT_FALSE(Time::paused());
}

} // namespace
} // namespace gm
