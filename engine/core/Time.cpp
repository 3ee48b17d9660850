/*
 * Advances the shared static clocks: BeginFrame moves the frame clocks, and fixedTime_ moves at
 * each BeginFixedStep, after which deltaTime() reads as the fixed step until EndFixedStep.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace gm {
void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    // Goes through timeScale(), so a held pause stops time_ while unscaledTime_ runs on.
    deltaTime_ = unscaledDelta * timeScale();
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::BeginFixedStep() {
    inFixed_ = true;
    fixedTime_ += fixedDeltaTime_;
}

void Time::EndFixedStep() { inFixed_ = false; }

void Time::Reset() {
    time_ = unscaledTime_ = fixedTime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    pauseHolds_ = 0;
    frameCount_ = 0;
    inFixed_ = false;
}

} // namespace gm
