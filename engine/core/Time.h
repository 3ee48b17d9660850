#pragma once
// Game time, advanced by the frame loop. Headless runs step it by a fixed amount per frame.

namespace gm {

class Time {
public:
    static float time() { return static_cast<float>(time_); }  // game seconds since start
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // The scale in force: 0 while anything holds the game paused, else the one set.
    static float timeScale() { return pauseHolds_ > 0 ? 0.0f : timeScale_; }
    static bool paused() { return pauseHolds_ > 0; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static long long frameCount() { return frameCount_; }

    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Whatever stops play (a panel, a card, an advert) holds a pause and gives it back when it goes;
    // play goes on once the last hold is given back, at the scale set before.
    static void HoldPause() { ++pauseHolds_; }
    static void ReleasePause() {
        if (pauseHolds_ > 0) --pauseHolds_;
    }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

private:
    // Clocks add up in double: a float sum of 1/60 s steps drifts by seconds over a long headless run.
    static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f, timeScale_ = 1;
    static inline long long frameCount_ = 0;
    static inline int pauseHolds_ = 0;
    static inline bool inFixed_ = false;
};

} // namespace gm
