/*
 * Waits for the game to leave its Start stage, then scales the recorded alpha of each graphic down
 * to zero. A negative playSince_ means play has not been seen yet, and faded_ stops the work at
 * zero.
 */
#include "ui/FadeAfterStart.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"

namespace gunman {

GM_REGISTER_COMPONENT(FadeAfterStart)

void FadeAfterStart::Describe(gm::Fields& f) {
    f.Field("delay", delay).Field("duration", duration);
    f.Check(delay >= 0, "delay", "must not be negative").Check(duration > 0, "duration", "must be above 0");
}

void FadeAfterStart::OnEnable() {
    // Collected once only: a second pass after a fade would take the faded alphas for the authored
    // ones.
    if (graphics_.empty()) {
        std::vector<gm::Graphic*> found;
        gameObject()->GetComponentsInChildren<gm::Graphic>(found, true);
        for (gm::Graphic* g : found) graphics_.emplace_back(g, g->color.a);
    }
}

void FadeAfterStart::Update() {
    if (faded_) return;
    GameManager* game = GameManager::Instance();
    if (playSince_ < 0) {
        if (!game || game->gameStage == GameStage::Start) return;
        playSince_ = gm::Time::timeAsDouble();
    }
    const float t = static_cast<float>(gm::Time::timeAsDouble() - playSince_) - delay;
    if (t <= 0) return;
    // With delay 1 and duration 0.5, 1.25 s of play gives t = 0.25 and alpha 0.5.
    const float alpha = 1 - std::min(1.0f, t / duration);
    SetAlpha(alpha);
    faded_ = alpha <= 0;
}

void FadeAfterStart::SetAlpha(float alpha) {
    for (auto& [ref, authored] : graphics_)
        if (gm::Graphic* g = ref.Get()) g->color.a = authored * alpha;
}

} // namespace gunman
