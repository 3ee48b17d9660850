/*
 * Pulses between the resting scale and 0.9 while enabled. Awake records the resting scale and
 * OnDisable restores it, because a pulse killed halfway leaves the object at an in-between size
 * from which the next one would start.
 */
#include "characters/ScaleObject.h"

#include "engine/anim/Animation.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "base/StageController.h"

namespace gunman {

GM_REGISTER_COMPONENT(ScaleObject)

void ScaleObject::Awake() { restScale_ = transform().localScale(); }

void ScaleObject::OnEnable() {
    pulse_.Kill();
    pulse_ = gm::Tweens::DOScale(transform(), 0.9f, 1)
                 .SetEase(gm::Ease::Linear)
                 .SetDelay(0.9f)
                 .SetLoops(-1, gm::LoopType::Yoyo);
    // Level 1 of stage 2 with 10 levels passed plays the clip.
    if (StageController::GetCurrentLevel() == 1 && StageController::GetTotalLevelPass() <= 50 &&
        StageController::GetCurrentStage() >= 2) {
        if (gm::Transform* child = transform().GetChild(0))
            if (gm::Animation* animation = child->gameObject().GetComponent<gm::Animation>())
                animation->Play(kNotifyClip);
    }
}

void ScaleObject::OnDisable() {
    pulse_.Kill();
    transform().SetLocalScale(restScale_);
}

} // namespace gunman
