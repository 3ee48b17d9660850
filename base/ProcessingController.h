#pragma once
// The value pair that health is built on: its full value and what is left of it.
#include "engine/content/Fields.h"
#include "engine/routine/Behaviour.h"

namespace gunman {

class ProcessingController : public gm::Behaviour {
public:
    float GetMaxValue() const { return maxValue; }
    float GetCurrentValue() const { return currentValue; }

    void Describe(gm::Fields& f) override { f.Field("maxValue", maxValue).Field("currentsValue", currentValue); }

protected:
    float maxValue = 0;
    float currentValue = 0;
};

} // namespace gunman
