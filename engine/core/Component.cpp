/*
 * Passes a component's requests on to its owner and scene, and keeps one shared handle to the
 * component whose code is running, which nested scopes save and restore.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace gm {

namespace {
ObjectId running;
} // namespace

Component::~Component() = default;

// Resolving the handle on each call gives null once the running component is destroyed.
Component* Component::Running() { return running.generation ? dynamic_cast<Component*>(Object::Resolve(running)) : nullptr; }

Component::RunningScope::RunningScope(ObjectId now) : previous_(running) { running = now; }

Component::RunningScope::~RunningScope() { running = previous_; }

Transform& Component::transform() const { return owner_->transform(); }

Scene& Component::scene() const { return owner_->scene(); }

void Component::SetEnabled(bool value) {
    // Without an owner there is no scene to tell, so only the flag changes.
    if (owner_) {
        owner_->scene().SetComponentEnabled(*this, value);
    } else {
        enabled_ = value;
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_; }

bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

} // namespace gm
