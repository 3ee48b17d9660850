/*
 * Opens a money case by one of two paths, chosen by openCase: Start for a case made open,
 * OnTriggerEnter for one the player must touch. Both end in PayOut, whose opened flag keeps the
 * payment to one time. Only the touched case then swells and shrinks away.
 */
#include "characters/MoneyCase.h"

#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/CreateController.h"
#include "base/SoundIndex.h"
#include "base/Utils.h"
#include "ui/UI.h"

namespace gunman {

GM_REGISTER_COMPONENT(MoneyCase)

namespace {
// The lid swings back over the hinge.
const gm::Vec3 kLidOpen{-105, 180, 0};
} // namespace

void MoneyCase::Describe(gm::Fields& f) {
    f.Field("pivotFadeOn", pivotFadeOn).Field("content", content);
    f.Field("openVali", openCase).Field("valiRotate", valiRotate).Field("diamonds", diamonds);
    f.Refuse(diamonds < 0, "diamonds", "must not be below 0");
}

// Both callers test opened first; this method does not test it again, so a new caller must do the
// same.
void MoneyCase::PayOut() {
    opened = true;
    CombatUtil::PlaySound(SoundIndex::CaseOpened);
    if (CreateController* factory = CreateController::Instance()) factory->CreateMoney(transform().position());
    if (diamonds > 0) {
        Utils::AddDiamonds(diamonds);
        if (UIController* hud = UI::InstanceIfAny()) hud->AddEarnedDiamonds(diamonds);
    }
    if (gm::GameObject* inside = content.Get()) inside->SetActive(false);
}

void MoneyCase::Start() {
    if (!openCase || opened) return;
    PayOut();
    if (gm::GameObject* lid = pivotFadeOn.Get()) gm::Tweens::DOLocalRotate(lid->transform(), kLidOpen, kLidOpenTime);
}

void MoneyCase::OnTriggerEnter(gm::Collider& other) {
    if (openCase || opened || !other.CompareTag("Player")) return;
    if (gm::GameObject* lid = pivotFadeOn.Get()) gm::Tweens::DORotate(lid->transform(), kLidOpen, kLidOpenTime);
    // With its own collider off, the case takes no further touches while it plays its animation.
    if (gm::Collider* own = GetComponent<gm::Collider>()) own->SetEnabled(false);
    PayOut();
    // The callback holds a Ref instead of this, so the shrink is skipped if the case is gone when
    // the growth ends.
    gm::Ref<MoneyCase> self(this);
    gm::Tweens::DOScale(transform(), kGrowScale, kGrowTime)
        .SetEase(gm::Ease::OutElastic)
        .SetLink(*gameObject())
        .OnComplete([self] {
            if (MoneyCase* v = self.Get())
                gm::Tweens::DOScale(v->transform(), 0.0f, kShrinkTime).SetDelay(kShrinkDelay).SetEase(gm::Ease::OutElastic);
        });
}

} // namespace gunman
