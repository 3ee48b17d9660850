/*
 * Moves the camera rig after the followed node, in a way that depends on the game stage. Each
 * stage first works out a wanted position, which Framed then shifts sideways to keep the view on
 * the floor; during play FramedAhead also limits how far forward it goes. Both limits read the
 * same cached floor colliders and the main camera, and give the wanted value back unchanged when
 * either is lacking. Start must run before the first Follow, since it records the offset and
 * starting z used here.
 */
#include "characters/CameraController.h"

#include <algorithm>
#include <cmath>

#include "characters/CameraFollowStep.h"
#include "characters/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/visual/Camera.h"
#include "game/GameManager.h"

namespace gunman {

GM_REGISTER_COMPONENT(CameraController)

void CameraController::Describe(gm::Fields& f) {
    f.Field("Target", Target).Field("SmoothFollow", SmoothFollow).Field("m_Offset", m_Offset);
    f.Field("m_Offset2", m_Offset2).Field("m_Rot", m_Rot);
}

void CameraController::OnEnable() { scene().Service<CameraFollowStep>().Add(*this); }

void CameraController::OnDisable() {
    if (auto* step = scene().FindService<CameraFollowStep>()) step->Remove(*this);
}

void CameraController::Start() {
    if (gm::GameObject* target = Target.Get()) {
        const gm::Vec3 rig = transform().position();
        const gm::Vec3 followed = target->transform().position();
        // The offset is taken from the placed scene and replaces the content's value. Its height
        // is zero, so during play the rig eases to the followed node's own height.
        m_Offset2 = gm::Vec3(rig.x - followed.x, 0, rig.z - followed.z);
    }
    startZ_ = transform().position().z;
    transform().SetEulerAngles(gm::Vec3(0));
}

void CameraController::Follow() {
    gm::GameObject* target = Target.Get();
    if (!target) return;
    const gm::Vec3 followed = target->transform().position();
    const gm::Vec3 rig = transform().position();
    GameManager* game = GameManager::Instance();
    const GameStage stage = game ? game->gameStage : GameStage::Ready;
    if (stage == GameStage::Start) {
        gm::Vec3 at = followed + m_Offset;
        at.x = Framed(at.x, followed);
        transform().SetPosition(at);
    } else if (stage == GameStage::GameCompleted) {
        PlayerController* player = Player::Instance();
        if (!player) return;
        const gm::Vec3 goal(Framed(player->transform().position().x, player->transform().position()), rig.y, rig.z);
        // Each call covers half of the remaining gap: 4 units become 2, then 1.
        transform().SetPosition(glm::mix(rig, goal, 0.5f));
    } else {
        gm::Vec3 goal = followed + m_Offset2;
        goal.x = Framed(goal.x, followed);
        goal.z = FramedAhead(goal.z);
        transform().SetPosition(gm::math::SmoothDamp(rig, goal, m_Velocity, SmoothFollow, gm::Time::deltaTime()));
    }
}

float CameraController::Framed(float wantX, const gm::Vec3& followed) {
    gm::Camera* camera = gm::Camera::main();
    if (!camera) return wantX;
    FindFloors();
    // The floor under the followed point (its row of the level), sideways.
    float lo = 0, hi = 0;
    bool any = false;
    for (const auto& ref : floors_) {
        gm::Collider* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const gm::Bounds b = c->bounds();
        // One unit of slack at both ends keeps a floor matched while the node stands on its edge
        // or crosses a seam.
        if (followed.z < b.min().z - 1 || followed.z > b.max().z + 1) continue;
        lo = any ? std::min(lo, b.min().x) : b.min().x;
        hi = any ? std::max(hi, b.max().x) : b.max().x;
        any = true;
    }
    if (!any) return wantX;
    // Half the view's width at the followed point's distance; the camera hangs under the rig, so a
    // move of the rig moves it as much.
    const gm::Transform& view = camera->transform();
    const float depth = glm::dot(followed - view.position(), view.forward());
    // A point level with or behind the camera has no usable view width.
    if (depth <= 0) return wantX;
    // Half the height at this depth is depth times the tangent of half the field of view; the
    // aspect turns it into width. At depth 10, 90 degrees, aspect 0.5 and framedScale 1 it is 5.
    const float half =
        depth * std::tan(camera->fieldOfView * 0.5f * gm::math::Deg2Rad) * camera->aspect() / camera->framedScale();
    const float offset = view.position().x - transform().position().x;
    // This case must come first, as the clamp's lower bound would otherwise pass its upper one.
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f - offset;
    // Clamped as a camera position, then turned back into a rig position. For a floor from -10 to
    // 10, half 4 and offset 0, a wanted 8 becomes 6.
    return std::clamp(wantX + offset, lo + half, hi - half) - offset;
}

void CameraController::FindFloors() {
    // Dead references go first, so the tag search runs again only once no known floor is left. A
    // floor added while another lives is not picked up.
    std::erase_if(floors_, [](const gm::Ref<gm::Collider>& c) { return !c; });
    if (floors_.empty())
        for (gm::GameObject* o : scene().FindGameObjectsWithTag("Ground"))
            if (auto* c = o->GetComponent<gm::Collider>()) floors_.emplace_back(c);
}

float CameraController::FramedAhead(float wantZ) {
    gm::Camera* camera = gm::Camera::main();
    if (!camera) return wantZ;
    FindFloors();
    float farZ = 0;
    bool any = false;
    for (const auto& ref : floors_)
        if (gm::Collider* c = ref.Get(); c && c->isActiveAndEnabled()) {
            farZ = any ? std::max(farZ, c->bounds().max().z) : c->bounds().max().z;
            any = true;
        }
    if (!any) return wantZ;
    // Where the top of the picture (just under the HUD) meets the floor, ahead of the camera.
    const gm::Ray top = camera->ScreenPointToRay(
        gm::Vec2(camera->pixelWidth() * 0.5f, camera->pixelHeight() * camera->framedScale()));
    if (top.direction.y >= -1e-3f) return wantZ;  // over the horizon: nothing to hold back
    // Follows the ray down to height 0 and measures from the rig: from height 10 with direction y
    // -0.5 and z 0.8, it lands 16 ahead of the ray's origin.
    const float reach = top.origin.z + top.direction.z * (top.origin.y / -top.direction.y) - transform().position().z;
    // A wall's depth past the floor's end still shows; the sky beyond it does not.
    constexpr float kPastFloor = 1.5f;
    // With farZ 40 and reach 16 the rig stops at 25.5. The starting z wins over that limit, so a
    // short floor cannot pull the rig back behind it.
    return std::max(startZ_, std::min(wantZ, farZ + kPastFloor - reach));
}

} // namespace gunman
