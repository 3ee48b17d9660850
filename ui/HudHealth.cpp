/*
 * Turns the fill of a health bar into a row of full and empty hearts and a flash that fades at the
 * screen's edge. Update reads the fill each frame, starts the flash when it has dropped since the
 * frame before, and calls Show only when the number of lit hearts changes. The last share and
 * count start at -1, so the first frame draws the hearts without a flash or a squeeze.
 */
#include "ui/HudHealth.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace gunman {

GM_REGISTER_COMPONENT(HudHealth)

void HudHealth::Describe(gm::Fields& f) {
    f.Field("source", source).Field("hearts", hearts).Field("full", full).Field("empty", empty);
    f.Field("edgeFlash", edgeFlash).Field("flashSeconds", flashSeconds).Field("flashAlpha", flashAlpha);
}

void HudHealth::Start() {
    if (gm::Image* edge = edgeFlash.Get()) edge->color.a = 0;
}

void HudHealth::Show(int count) {
    for (size_t i = 0; i < hearts.size(); ++i) {
        gm::Image* heart = hearts[i].Get();
        if (!heart) continue;
        const bool on = static_cast<int>(i) < count;
        const gm::Sprite& want = on ? full : empty;
        if (heart->sprite == want) continue;
        heart->sprite = want;
        // A heart that empties gives a quick squeeze.
        if (!on && shown_ > count) {
            // shown_ still holds the previous count inside this loop; it is updated after it.
            heart->transform().SetLocalScale(gm::Vec3(1.35f));
            gm::Tweens::DOScale(heart->transform(), 1.0f, 0.25f).SetEase(gm::Ease::OutQuad).SetLink(*heart->gameObject());
        }
    }
    shown_ = count;
}

void HudHealth::Update() {
    const gm::Image* bar = source.Get();
    const float share = bar ? bar->fillAmount() : 1.0f;
    if (last_ >= 0 && share < last_ - 1e-4f) flash_ = flashSeconds;
    last_ = share;
    // Rounds up, so a partly filled heart shows full: 5 hearts at 0.41 give ceil(2.049) = 3.
    const int count = static_cast<int>(std::ceil(share * static_cast<float>(hearts.size()) - 1e-3f));
    if (count != shown_) Show(count);
    if (gm::Image* edge = edgeFlash.Get()) {
        const float k = flashSeconds > 0 ? std::clamp(flash_ / flashSeconds, 0.0f, 1.0f) : 0.0f;
        // Squared, so at half time a quarter of flashAlpha is left.
        edge->color.a = flashAlpha * k * k;
        flash_ = std::max(0.0f, flash_ - gm::Time::deltaTime());
    }
}

} // namespace gunman
