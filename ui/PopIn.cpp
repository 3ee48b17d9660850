/*
 * Grows its node from a hundredth of its size to full size on every enable, and restores that size
 * on disable.
 */
#include "ui/PopIn.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace gunman {

GM_REGISTER_COMPONENT(PopIn)

void PopIn::Describe(gm::Fields& f) { f.Field("duration", duration); }

// Must be read before OnEnable first shrinks the node.
void PopIn::Awake() { restScale_ = transform().localScale(); }

void PopIn::OnEnable() {
    pop_.Kill();
    transform().SetLocalScale(restScale_ * 0.01f);
    pop_ = gm::Tweens::DOScale(transform(), restScale_, duration).SetEase(gm::Ease::OutElastic).SetLink(*gameObject());
}

void PopIn::OnDisable() {
    pop_.Kill();
    transform().SetLocalScale(restScale_);
}

} // namespace gunman
