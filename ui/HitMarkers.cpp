/*
 * Points screen markers towards where hits came from. Show writes a world position and a time into
 * a slot of live_, which runs parallel to markers; LateUpdate projects the player and each live
 * source to the screen, lets Place work out position and angle, and fades the marker as its time
 * runs down. A slot with no time left is free, and its image gets hidden.
 */
#include "ui/HitMarkers.h"

#include <algorithm>
#include <cmath>

#include "base/IPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Camera.h"

namespace gunman {

GM_REGISTER_COMPONENT(HitMarkers)

namespace {
// The point of him a marker circles: his chest.
constexpr float kChestHeight = 1.0f;
}

void HitMarkers::Describe(gm::Fields& f) {
    f.Field("markers", markers).Field("seconds", seconds).Field("radius", radius).Field("edgeMargin", edgeMargin);
    f.Field("alpha", alpha).Field("popScale", popScale);
}

void HitMarkers::Start() {
    live_.assign(markers.size(), Live{});
    for (auto& marker : markers)
        if (gm::Image* image = marker.Get()) image->gameObject()->SetActive(false);
}

void HitMarkers::Show(const gm::Vec3& from) {
    // Show can come before Start has sized live_, and the two lists must match index for index.
    if (live_.size() != markers.size()) live_.assign(markers.size(), Live{});
    // Written as a negation so that NaN is refused too; LateUpdate divides by seconds, which must
    // not be zero.
    if (live_.empty() || !(seconds > 0)) return;
    // A free marker, else the one nearest its end.
    auto slot = std::min_element(live_.begin(), live_.end(), [](const Live& a, const Live& b) { return a.left < b.left; });
    *slot = Live{from, seconds};
}

int HitMarkers::LiveCount() const {
    return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](const Live& l) { return l.left > 0; }));
}

HitMarkers::Placement HitMarkers::Place(const gm::Vec2& at, const gm::Vec3& to, const gm::Rect& view, float radius) {
    gm::Vec2 d = gm::Vec2(to) - at;
    // Behind the camera the projection is mirrored.
    if (to.z < 0) d = -d;
    const float length = glm::length(d);
    // A source right under him (the trap he stands on): the marker sits at his feet.
    const gm::Vec2 n = length > 1 ? d / length : gm::Vec2(0, -1);
    Placement p;
    // A source straight above gives 90 from atan2 and so an angle of 0, one to the right gives
    // -90: the unrotated picture is taken to point up.
    p.angle = std::atan2(n.y, n.x) * gm::math::Rad2Deg - 90;
    // A source behind the camera belongs at the edge even if its projected point happens to fall
    // inside the view.
    p.atEdge = to.z < 0 || !view.Contains(gm::Vec2(to));
    float reach = radius;
    if (p.atEdge) {
        // Along the way to the source, up to the view's edge.
        reach = 1e9f;
        // Each side the direction heads for gives a distance, and the smallest is where the way
        // leaves the view. From (400, 300) along (0.8, 0.6), a right side at 780 is 475 away and a
        // top at 580 about 467, so the top wins. The 1e-6 limits avoid dividing by a component
        // near zero.
        if (n.x > 1e-6f) reach = std::min(reach, (view.xMax() - at.x) / n.x);
        if (n.x < -1e-6f) reach = std::min(reach, (view.xMin() - at.x) / n.x);
        if (n.y > 1e-6f) reach = std::min(reach, (view.yMax() - at.y) / n.y);
        if (n.y < -1e-6f) reach = std::min(reach, (view.yMin() - at.y) / n.y);
        // A player who is himself outside the view can give a negative distance, which would put
        // the marker on the side away from the source.
        reach = std::max(reach, 0.0f);
    }
    p.position = at + n * reach;
    // The inner max keeps the bounds in order when the margins are wider than the view; std::clamp
    // is undefined if the low bound exceeds the high one.
    p.position.x = std::clamp(p.position.x, view.xMin(), std::max(view.xMin(), view.xMax()));
    p.position.y = std::clamp(p.position.y, view.yMin(), std::max(view.yMin(), view.yMax()));
    return p;
}

void HitMarkers::LateUpdate() {
    if (live_.size() != markers.size()) live_.assign(markers.size(), Live{});
    const float dt = gm::Time::deltaTime();
    gm::Camera* camera = nullptr;
    IPlayer* player = nullptr;
    gm::Vec2 at{0};
    bool looked = false;
    for (size_t i = 0; i < markers.size(); ++i) {
        gm::Image* image = markers[i].Get();
        Live& live = live_[i];
        if (!image) continue;
        gm::GameObject* node = image->gameObject();
        if (live.left <= 0) {
            if (node->activeSelf()) node->SetActive(false);
            continue;
        }
        // The camera and the player are looked up at most once a frame, and not at all while no
        // marker is live.
        if (!looked) {
            looked = true;
            camera = gm::Camera::main();
            player = IPlayer::Find();
            if (camera && player) at = gm::Vec2(camera->WorldToScreenPoint(player->Position() + gm::Vec3(0, kChestHeight, 0)));
        }
        gm::RectTransform* rt = image->rectTransform();
        gm::Canvas* canvas = rt ? rt->canvas() : nullptr;
        const gm::RectTransform* parent = rt && rt->transform().parent() ? rt->transform().parent()->gameObject().GetComponent<gm::RectTransform>() : nullptr;
        if (!camera || !player || !canvas || !parent) {
            // Ends a marker that cannot be placed; if its node is showing, the next LateUpdate
            // hides it.
            live.left = 0;
            continue;
        }
        // edgeMargin and radius are in canvas units. Place works in screen pixels, so both are
        // multiplied by the scale on the way in, and the resulting position is divided by it
        // below.
        const float scale = canvas->rootCanvas()->scaleFactor();
        const float margin = edgeMargin * scale;
        const float top = static_cast<float>(camera->pixelHeight()) * camera->framedScale();
        const gm::Rect view = gm::Rect::MinMax(gm::Vec2(margin), gm::Vec2(static_cast<float>(camera->pixelWidth()) - margin, top - margin));
        const Placement p = Place(at, camera->WorldToScreenPoint(live.from), view, radius * scale);
        if (!node->activeSelf()) node->SetActive(true);
        rt->SetAnchors(gm::Vec2(0), gm::Vec2(0));
        // With both anchors at the parent's minimum corner, the position counts from there: pixel
        // 500 with the corner at 100 and a scale of 2 gives 200.
        rt->anchoredPosition = (p.position - parent->ScreenRect().min()) / scale;
        rt->transform().SetLocalEulerAngles(gm::Vec3(0, 0, p.angle));
        const float k = std::clamp(live.left / seconds, 0.0f, 1.0f);
        // The pop lasts for the first fifth of the time, while k falls from 1 to 0.8. With
        // popScale 1.5, k = 0.9 gives 1.25.
        const float pop = 1 + (popScale - 1) * std::clamp((k - 0.8f) / 0.2f, 0.0f, 1.0f);
        rt->transform().SetLocalScale(gm::Vec3(pop, pop, 1));
        image->color.a = alpha * k;
        // Taken off after drawing, so a new marker has its first frame at full alpha and size.
        live.left -= dt;
    }
}

} // namespace gunman
