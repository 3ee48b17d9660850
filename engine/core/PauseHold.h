#pragma once
// One owner's hold on the game's pause (Time::HoldPause): held once however often Set(true) is
// called, given back by Set(false). The owner gives it back when it goes (its OnDestroy).
#include "engine/core/Time.h"

namespace gm {

class PauseHold {
public:
    void Set(bool hold) {
        if (hold == held_) return;
        held_ = hold;
        if (hold) Time::HoldPause();
        else Time::ReleasePause();
    }
    bool held() const { return held_; }

private:
    bool held_ = false;
};

} // namespace gm
