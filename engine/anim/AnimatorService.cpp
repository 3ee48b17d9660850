/*
 * Steps two lists, animators first and then clip players, with the frame's delta time when the
 * scene reaches AfterUpdate; Add and Remove edit the lists, even from inside a step.
 */
#include "engine/anim/internal/AnimatorService.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace gm {
namespace {

// Dead references are swept out along with the item.
template <class T>
void Drop(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

// A step may enable or disable others; walk a copy and skip the ones switched off meanwhile.
template <class T>
void StepAll(std::vector<Ref<T>>& list, float dt) {
    // Sweeping here keeps destroyed items that were never removed from piling up.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    const std::vector<Ref<T>> snapshot = list;
    for (const Ref<T>& r : snapshot) {
        T* item = r.Get();
        // An earlier step may have destroyed an item the copy still lists, hence the null check.
        if (!item || !item->isActiveAndEnabled()) continue;
        Scene::Guard("animation step", *item, [&] { item->Step(dt); });
    }
}

} // namespace

void AnimatorService::Add(Animator& a) { animators_.emplace_back(&a); }
void AnimatorService::Add(Animation& a) { clips_.emplace_back(&a); }
void AnimatorService::Remove(Animator& a) { Drop(animators_, a); }
void AnimatorService::Remove(Animation& a) { Drop(clips_, a); }

void AnimatorService::Step(float dt) {
    StepAll(animators_, dt);
    StepAll(clips_, dt);
}

void AnimatorService::RunPhase(ScenePhase phase) {
    if (phase == ScenePhase::AfterUpdate) Step(Time::deltaTime());
}

} // namespace gm
