#pragma once
// The base of traps that switch once: a timing and a delay, and the switch itself.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace gunman {

class ObstacleTrigger : public gm::Component {
public:
    float timer = 0;
    float timeDelay = 0;

    virtual void ChangeTrapStatus() {}
    void Describe(gm::Fields& f) override { f.Field("timer", timer).Field("timeDelay", timeDelay); }
};

} // namespace gunman
