/*
 * Converts between world, viewport and screen points for a perspective camera and finds the
 * scene's main camera. OnEnable and OnDisable keep a shared list of references, and main() picks
 * from it. Projection and its reverse both rest on FovRadians, aspect and Inset, so a change to
 * the framing in projectionMatrix needs the matching change in CameraDirection, or picking drifts
 * away from the picture.
 */
#include "engine/visual/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Screen.h"

namespace gm {

GM_REGISTER_COMPONENT(Camera)

namespace {

// Enabled cameras in the order they were made; main() walks it instead of the whole scene, since
// projectiles ask for the main camera every frame.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

} // namespace

Camera* Camera::main() {
    Scene* active = Scene::Active();
    auto& list = Enabled();
    // References whose camera is gone are dropped first, because the loop below uses Get() without
    // a null check.
    std::erase_if(list, [](const Ref<Camera>& c) { return !c; });
    Camera* best = nullptr;
    for (auto& ref : list) {
        Camera* c = ref.Get();
        if (!c->isActiveAndEnabled() || !c->gameObject()->CompareTag("MainCamera")) continue;
        // With no active scene, a tagged camera of any scene qualifies.
        if (active && &c->scene() != active) continue;
        // The list follows the order of enabling, and a camera enabled again moves to its end, so
        // the creation index decides.
        if (!best || c->gameObject()->creationIndex() < best->gameObject()->creationIndex()) best = c;
    }
    return best;
}

void Camera::OnEnable() { Enabled().emplace_back(this); }

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight())); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::FovRadians() const {
    // A field of view of 0 or 180 degrees has no projection; keep it just inside.
    return std::clamp(fieldOfView, 0.01f, 179.0f) * math::Deg2Rad;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The node's scale is left out, so scaling the node does not resize the view.
    return glm::inverse(math::TRS(t.position(), t.rotation(), Vec3(1)));
}

Mat4 Camera::projectionMatrix() const {
    const float nearPlane = std::max(1e-4f, nearClipPlane);
    // Keeps far beyond near, since equal planes would make the projection divide by zero.
    const float farPlane = std::max(nearPlane * 1.001f, farClipPlane);
    const Mat4 lens = glm::perspectiveLH_NO(FovRadians(), aspect(), nearPlane, farPlane);
    const float inset = Inset();
    if (inset == 0) return lens;
    // Scales the picture by 1 - inset round the bottom edge's centre: clip y' = (1 - inset) y - inset w.
    Mat4 frame(1.0f);
    // With an inset of 0.2 the top edge y = 1 lands at 0.8 - 0.2 = 0.6 and the bottom edge y = -1
    // stays at -1, leaving the upper fifth of the screen.
    frame[0][0] = frame[1][1] = 1 - inset;
    frame[3][1] = -inset;
    return frame * lens;
}

// NaN would pass through clamp, so a value that is not finite counts as no inset.
float Camera::Inset() const { return std::isfinite(topInset) ? std::clamp(topInset, 0.0f, 0.5f) : 0.0f; }

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    // On the camera plane the projection is undefined; nudge w so the point lands far off screen.
    if (std::abs(clip.w) < 1e-6f) clip.w = clip.w < 0 ? -1e-6f : 1e-6f;
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::CameraDirection(const Vec2& screen) const {
    const float tanHalf = std::tan(FovRadians() * 0.5f);
    const float inset = Inset();
    const Vec2 framed(screen.x / std::max(1, pixelWidth()) * 2 - 1, screen.y / std::max(1, pixelHeight()) * 2 - 1);
    // Undoes the framing: with an inset of 0.2, a framed y of 0.6 gives (0.6 + 0.2) / 0.8 = 1.
    const Vec2 ndc = Vec2(framed.x, framed.y + inset) / (1 - inset);
    return {ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // The direction has z = 1, so the factor is depth along the forward axis, not length along the
    // ray.
    const Vec3 local = CameraDirection(Vec2(screen)) * screen.z;
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 dir = CameraDirection(screen);
    Ray r;
    r.origin = transform().position() + transform().rotation() * (dir * nearClipPlane);
    r.direction = glm::normalize(transform().rotation() * dir);
    return r;
}

void Camera::Describe(Fields& f) {
    f.Field("fieldOfView", fieldOfView)
        .Field("nearClipPlane", nearClipPlane)
        .Field("farClipPlane", farClipPlane)
        .Field("backgroundColor", backgroundColor)
        .Field("topInset", topInset);
}

} // namespace gm
