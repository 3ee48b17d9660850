/*
 * Lets an animation event trigger operations on other nodes, picked by an index into a list set in
 * content.
 */
#include "characters/AnimationEvent.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gunman {

GM_REGISTER_COMPONENT(AnimationEvent)
GM_ANIMATION_EVENT(AnimationEvent, Invoke)

void AnimationAction::Describe(gm::Fields& f) { f.Field("target", target).Field("function", function); }

bool AnimationAction::Raise() const {
    gm::GameObject* node = target.Get();
    // An unset entry is skipped before anything is sent.
    if (!node || function.empty()) return false;
    return gm::AnimationEvents::Send(*node, function, gm::AnimationEventArgs{});
}

void AnimationEvent::Describe(gm::Fields& f) { f.Field("action", action); }

void AnimationEvent::Invoke(int idx) {
    // An index outside the list is ignored: with two entries, only 0 and 1 raise anything.
    if (idx < 0 || idx >= static_cast<int>(action.size())) return;
    action[static_cast<size_t>(idx)].Raise();
}

} // namespace gunman
