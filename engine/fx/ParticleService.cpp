/*
 * Keeps each system once, as a Ref that can turn empty, so Step resolves it before every use and
 * Remove sweeps out the empty ones too.
 */
#include "engine/fx/internal/ParticleService.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"

namespace gm {

void ParticleService::Add(ParticleSystem& system) {
    Ref<ParticleSystem> ref(system);
    if (std::find(systems_.begin(), systems_.end(), ref) == systems_.end()) systems_.push_back(ref);
}

void ParticleService::Remove(ParticleSystem& system) {
    Ref<ParticleSystem> ref(system);
    std::erase_if(systems_, [&](const Ref<ParticleSystem>& r) { return r == ref || !r; });
}

void ParticleService::RunPhase(ScenePhase phase) {
    if (phase == ScenePhase::AfterLateUpdate) Step(Time::deltaTime());
}

void ParticleService::Step(float dt) {
    // A stop action deactivates or destroys objects, which edits the list: walk a copy.
    std::vector<Ref<ParticleSystem>> systems = systems_;
    for (const Ref<ParticleSystem>& r : systems)
        if (ParticleSystem* s = r.Get(); s && s->isActiveAndEnabled()) s->Simulate(dt);
    // A second pass, since a parent's stop action waits for children that may step after it. Each
    // ref is resolved again because an earlier action may have disabled or destroyed that system.
    for (const Ref<ParticleSystem>& r : systems)
        if (ParticleSystem* s = r.Get(); s && s->isActiveAndEnabled() && s->StopActionDue()) s->RunStopAction();
}

} // namespace gm
