#include "bosses/BossPointer.h"

#include <algorithm>
#include <cmath>

#include "bosses/BossController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Camera.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossPointer)

void BossPointer::Describe(gm::Fields& f) { f.Field("margin", margin); }

void BossPointer::Show(bool shown) {
    if (auto* graphic = GetComponent<gm::Graphic>(); graphic && graphic->enabled() != shown) graphic->SetEnabled(shown);
}

void BossPointer::LateUpdate() {
    BossController* boss = scene().FindObjectOfType<BossController>();
    gm::Camera* camera = gm::Camera::main();
    auto* rect = GetComponent<gm::RectTransform>();
    if (!boss || boss->isDead || !camera || !rect) return Show(false);
    const gm::Vec3 at = camera->WorldToScreenPoint(boss->transform().position() + gm::Vec3(0, 1, 0));
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight()) * camera->framedScale();  // under the HUD
    const bool inView = at.z > 0 && at.x >= 0 && at.x <= w && at.y >= 0 && at.y <= h;
    if (inView) return Show(false);
    // From the middle of the view towards the boss (away from it when it is behind the camera), out to
    // the edge less the margin.
    const gm::Vec2 centre(w * 0.5f, h * 0.5f);
    gm::Vec2 towards = gm::Vec2(at) - centre;
    if (at.z <= 0) towards = -towards;
    if (glm::length(towards) < 1e-3f) return Show(false);
    const gm::Vec2 half(std::max(1.0f, centre.x - margin), std::max(1.0f, centre.y - margin));
    const float reach = std::min(half.x / std::max(1e-3f, std::abs(towards.x)), half.y / std::max(1e-3f, std::abs(towards.y)));
    const gm::Vec2 edge = centre + towards * reach;
    gm::GameObject* parent = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    const gm::Vec2 scale = parent ? gm::RectTransform::FrameOf(*parent).scale : gm::Vec2(1);
    rect->anchoredPosition = edge / gm::Vec2(scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1);
    // The arrow's picture points up; turn it towards the boss.
    transform().SetLocalEulerAngles(gm::Vec3(0, 0, std::atan2(towards.y, towards.x) * 57.29578f - 90));
    Show(true);
}

} // namespace gunman
