#pragma once
// Health with a death event. Every death, whatever caused it, goes through Kill(): the health is
// emptied and deadEvent raised, once. Listeners of deadEvent run in the order they joined; a
// listener whose object is gone never runs.
#include "base/IDamageable.h"
#include "base/ProcessingController.h"
#include "engine/core/Event.h"

namespace gunman {

class HealthController : public ProcessingController, public IDamageable {
public:
    using OnDead = gm::Event<>;
    OnDead deadEvent;

    // Strikes are plain damage; the struck collider does not matter here.
    void TakeHit(float _damage, gm::Collider* _hit, HitFrom from = std::nullopt) final { TakeDamage(_damage, from); }
    void TakeDamage(float _damage, HitFrom from = std::nullopt) override;
    // Dies now, whatever the health; a second death does nothing.
    void Kill();
    bool HasDied() const { return died_; }

protected:
    // The struck body flashes and the damage floats up from it.
    void ShowHit(float _damage);

private:
    bool died_ = false;
};

} // namespace gunman
