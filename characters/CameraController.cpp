#include "characters/CameraController.h"

#include "characters/CameraFollowStep.h"
#include "characters/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"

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
        m_Offset2 = gm::Vec3(rig.x - followed.x, 0, rig.z - followed.z);
    }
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
        transform().SetPosition(followed + m_Offset);
    } else if (stage == GameStage::GameCompleted) {
        PlayerController* player = Player::Instance();
        if (!player) return;
        const gm::Vec3 goal(player->transform().position().x, rig.y, rig.z);
        transform().SetPosition(glm::mix(rig, goal, 0.5f));
    } else {
        transform().SetPosition(gm::math::SmoothDamp(rig, followed + m_Offset2, m_Velocity, SmoothFollow,
                                                     gm::Time::deltaTime()));
    }
}
