#pragma once
// The value pair that health is built on: its full value and what is left of it.
#include "engine/content/Fields.h"
#include "engine/routine/Behaviour.h"

class ProcessingController : public gm::Behaviour {
public:
    float GetMaxValue() const { return maxValue; }
    float GetCurrentsValue() const { return currentsValue; }

    void Describe(gm::Fields& f) override { f.Field("maxValue", maxValue).Field("currentsValue", currentsValue); }

protected:
    float maxValue = 0;
    float currentsValue = 0;
};
