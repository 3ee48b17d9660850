#include "bosses/BossPointer.h"

#include <algorithm>

#include "bosses/BossController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Camera.h"
#include "ui/HitMarkers.h"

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
    // From the middle of the view towards the boss, out to the edge less the margin: where a hit
    // marker stands for a source off screen.
    const gm::Rect edges = gm::Rect::MinMax(gm::Vec2(margin), gm::Vec2(std::max(margin, w - margin), std::max(margin, h - margin)));
    const HitMarkers::Placement p = HitMarkers::Place(gm::Vec2(w * 0.5f, h * 0.5f), at, edges, 0);
    gm::GameObject* parent = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    const gm::Vec2 scale = parent ? gm::RectTransform::FrameOf(*parent).scale : gm::Vec2(1);
    rect->anchoredPosition = p.position / gm::Vec2(scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1);
    // The arrow's picture points up, as the marker's does.
    transform().SetLocalEulerAngles(gm::Vec3(0, 0, p.angle));
    Show(true);
}

} // namespace gunman
