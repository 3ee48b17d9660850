#pragma once
// The timer on pooled effects (blood, decals, the health effect): each time the pool hands one out it
// counts timeDestroy seconds down and then switches the effect off, back into the pool.
#include "engine/content/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Behaviour.h"

namespace gunman {

class Explosion : public gm::Behaviour {
public:
    float timeDestroy = 1;
    float timer = 0;

    void Start() override;
    void OnEnable() override;
    void Describe(gm::Fields& f) override { f.Field("timeDestroy", timeDestroy).Field("timer", timer); }

    gm::Routine coActiveObject();
};

} // namespace gunman
