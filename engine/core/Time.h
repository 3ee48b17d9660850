#pragma once
// Game time, advanced by the frame loop. Headless runs step it by a fixed amount per frame.

namespace gm {

class Time {
public:
    static float time() { return time_; }                 // game seconds since start
    static float deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float unscaledTime() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static float fixedTime() { return fixedTime_; }
    static long long frameCount() { return frameCount_; }
    static double realtimeSinceStartup();

    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();

private:
    static inline float time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f, fixedTime_ = 0, timeScale_ = 1;
    static inline long long frameCount_ = 0;
    static inline bool inFixed_ = false;
};

} // namespace gm
