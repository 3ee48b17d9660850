/*
 * Implements a tween handle that holds a manager serial and an id, not the tween itself. Setters
 * and queries look the tween up afresh through Data, so once the manager or the tween is gone,
 * setters do nothing and queries give false. Setters write straight into the TweenData they find
 * and return a copy of the handle for chaining, while Kill is passed on to the manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/internal/TweenManager.h"

namespace gm {

TweenData* Tween::Data() const {
    TweenManager* m = TweenManager::FromSerial(manager_);
    return m ? m->Resolve(*this) : nullptr;
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenData* d = Data()) d->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Ignored once the tween has left Waiting; a negative delay becomes 0.
    if (TweenData* d = Data(); d && d->state == TweenState::Waiting) d->delay = std::max(0.0f, seconds);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenData* d = Data()) {
        // Anything below -1 becomes -1, so -5 repeats for ever, 0 plays once and 3 stays 3.
        d->loops = loops == 0 ? 1 : std::max(-1, loops);
        d->loopType = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (TweenData* d = Data(); d && d->state == TweenState::Waiting) d->relative = relative;
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    if (TweenData* d = Data()) d->unscaled = unscaledTime;
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    TweenData* d = Data();
    if (!d) return *this;
    // Generation 0 marks an empty id, so only the first target is taken.
    if (d->target.generation != 0) {
        Log::Warning("Tween.SetTarget: the tween already has a target");
        return *this;
    }
    d->target = d->owner = target.Handle();
    // For a component on an object, the owner is that object while the target stays the component.
    if (auto* c = dynamic_cast<const Component*>(&target); c && c->gameObject()) d->owner = c->gameObject()->Handle();
    return *this;
}

Tween Tween::SetLink(const Object& link) const {
    if (TweenData* d = Data()) {
        d->link = link.Handle();
        // Keeps a callback added later from replacing this link with the running component.
        d->linkChosen = true;
    }
    return *this;
}

Tween Tween::Unlinked() const {
    if (TweenData* d = Data()) {
        d->link = {};
        d->linkChosen = true;
    }
    return *this;
}

namespace {

// A tween given a callback while a component's code runs is that component's: it links to it.
void LinkToRunning(TweenData& d) {
    if (d.linkChosen) return;
    // Set even when no component is running, so the first callback settles the link and later ones
    // leave it alone.
    d.linkChosen = true;
    if (Component* c = Component::Running()) d.link = c->Handle();
}

} // namespace

Tween Tween::OnStart(std::function<void()> fn) const {
    if (TweenData* d = Data()) {
        LinkToRunning(*d);
        d->Extra().onStart = std::move(fn);
    }
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (TweenData* d = Data()) {
        LinkToRunning(*d);
        d->Extra().onUpdate = std::move(fn);
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    if (TweenData* d = Data()) {
        LinkToRunning(*d);
        d->Extra().onComplete = std::move(fn);
    }
    return *this;
}

void Tween::Kill(bool complete) const {
    if (TweenManager* m = TweenManager::FromSerial(manager_)) m->Kill(*this, complete);
}

bool Tween::IsActive() const { return Data() != nullptr; }

bool Tween::IsPlaying() const {
    TweenData* d = Data();
    return d && d->state == TweenState::Running;
}

} // namespace gm
