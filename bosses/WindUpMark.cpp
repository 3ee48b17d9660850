/*
 * Places and scales a floor mark, either a disc or a line, as an attack winds up. Show and
 * ShowLine take the progress from the caller, while Hold and HoldLine let Update advance it and
 * hide the mark at the end. Both ways store their end points and progress in the same fields,
 * which Place turns into a transform on showing and again in LateUpdate.
 */
#include "bosses/WindUpMark.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"

namespace gunman {

GM_REGISTER_COMPONENT(WindUpMark)

void WindUpMark::Describe(gm::Fields& f) {
    f.Field("startScale", startScale).Field("endScale", endScale).Field("lift", lift).Field("followParent", followParent);
}

void WindUpMark::Show(const gm::Vec3& at, float progress) { Set(at, at, false, progress); }

void WindUpMark::ShowLine(const gm::Vec3& from, const gm::Vec3& to, float progress) { Set(from, to, true, progress); }

void WindUpMark::Set(const gm::Vec3& from, const gm::Vec3& to, bool line, float progress) {
    from_ = from;
    to_ = to;
    line_ = line;
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    // Showing cancels a self-timed run, so Hold and HoldLine must show first and begin the hold
    // after.
    hold_ = 0;
    // Activation comes before Place, which does nothing on an inactive object.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    Place();
}

void WindUpMark::Hold(const gm::Vec3& at, float seconds) {
    Show(at, 0);
    BeginHold(seconds);
}

void WindUpMark::HoldLine(const gm::Vec3& from, const gm::Vec3& to, float seconds) {
    ShowLine(from, to, 0);
    BeginHold(seconds);
}

void WindUpMark::BeginHold(float seconds) {
    // Kept above zero because Update reads a zero hold_ as driven by the caller and would never
    // hide the mark.
    hold_ = std::max(seconds, 1e-3f);
    held_ = 0;
}

void WindUpMark::Hide() {
    hold_ = 0;
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

bool WindUpMark::Shown() const { return gameObject()->activeInHierarchy(); }

void WindUpMark::Update() {
    if (hold_ <= 0) return;
    held_ += gm::Time::deltaTime();
    if (held_ >= hold_) return Hide();
    progress_ = held_ / hold_;
}

void WindUpMark::Place() {
    if (!gameObject()->activeSelf()) return;
    gm::Transform& t = transform();
    gm::Vec3 way = to_ - from_;
    way.y = 0;
    const float length = glm::length(way);
    // The length was taken before from_ and to_ are rewritten, so the line turns with its parent
    // without stretching.
    if (const gm::Transform* boss = followParent ? t.parent() : nullptr) {
        from_ = boss->position();
        gm::Vec3 ahead = boss->forward();
        ahead.y = 0;
        to_ = from_ + gm::math::SafeNormalize(ahead) * length;
        way = to_ - from_;
    }
    t.SetPosition(gm::Vec3(from_.x, from_.y + lift, from_.z));
    // With scales 1.6 and 1, a progress of 0.5 gives 1.3.
    const float closing = startScale + (endScale - startScale) * progress_;
    if (!line_ || length < gm::math::Epsilon) {
        t.SetLocalScale(gm::Vec3(closing));
        return;
    }
    t.SetRotation(gm::math::LookRotation(way / length));
    t.SetLocalScale(gm::Vec3(closing, 1, length));
}

} // namespace gunman
