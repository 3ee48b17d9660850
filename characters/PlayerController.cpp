#include "characters/PlayerController.h"

#include "characters/Joystick.h"
#include "combat/CombatUtil.h"
#include "combat/Gun.h"
#include "config/DataConfigFirebase.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Image.h"
#include "game/GameManager.h"
#include "game/MapController.h"
#include "game/Utils.h"
#include "net/LogEventApi.h"
#include "ui/UI.h"

GM_REGISTER_COMPONENT(PlayerController)

void PlayerController::Describe(gm::Fields& f) {
    BaseCharacter::Describe(f);
    f.Field("controller", controller).Field("countEarnMoney", countEarnMoney).Field("capsuleCol", capsuleCol);
    f.Field("joystick", joystick).Field("fxEnd", fxEnd);
    f.Field("fovOfViewCameraDefaul", fovOfViewCameraDefaul).Field("fovOfViewCameraZoomIn", fovOfViewCameraZoomIn);
    f.Field("fovOfViewCameraZoomOut", fovOfViewCameraZoomOut).Field("dashTime", dashTime).Field("dashSpeed", dashSpeed);
    f.Field("fx_Dash", fx_Dash).Field("arrowHide", arrowHide).Field("areaHint", areaHint);
}

void PlayerController::Init() {
    countEarnMoney = 0;
    if (gm::GameObject* hint = areaHint.Get()) hint->SetActive(true);
    controller = GetComponent<gm::CharacterController>();
    capsuleCol = GetComponent<gm::CapsuleCollider>();
    MapController* map = MapController::Instance();
    UIController* ui = UI::Instance();
    if (ui) ui->totalvalue = map ? static_cast<int>(map->listEnemies.size()) : 0;
    StartCoroutine(FindTargetsWithDelay(kSearchDelay));
}

void PlayerController::Update() {
    if (gm::Image* bar = healthImg.Get())
        bar->SetFillAmount(maxValue > 0 ? Utils::GetCurrentValueHealth() / maxValue : 0);
}

void PlayerController::TakeDamage(float _damage) {
    float health = Utils::GetCurrentValueHealth() - _damage;
    Utils::SetValueHealth(health);
    CombatUtil::PlaySound(kSoundHit);
    if (health > 0) return;
    Utils::SetValueHealth(0);
    if (!deadEvent.Empty()) deadEvent.Invoke();
}

void PlayerController::Attack(const Points& _direction, gm::GameObject* target) {
    if (!canAttack || state != State::Attack) return;
    Gun* gun = currentGun.Get();
    if (!gun) return;
    canAttack = false;
    gun->Shot(nameCheckBullet, gun->projectileSpawn, target);
    StartCoroutine(DelayTimeAttack());
}

void PlayerController::CharacterIdle() {
    if (gm::Animator* anim = animator.Get()) anim->SetFloat("Speed", 0);
}

void PlayerController::CharacterDestroy() {
    Die(kSoundDeath);
    state = State::Die;
    if (gm::GameObject* hint = areaHint.Get()) hint->SetActive(false);
    if (gm::CapsuleCollider* capsule = capsuleCol.Get()) capsule->SetEnabled(false);
    LogEventApi::Instance()->logLoseLevel();
    DataConfigFirebase::SetCountDiePlayerFirebase(DataConfigFirebase::GetCountDiePlayerFirebase() + 1);
    SetEnabled(false);
    if (gm::Image* bar = healthImg.Get())
        if (gm::Transform* parent = bar->transform().parent()) parent->gameObject().SetActive(false);
    CombatUtil::ShakeCamera(0.5f, 0.5f, 10, 90, true);
    CombatUtil::SetStage(GameStage::GameOver);
    if (GameManager* manager = GameManager::Instance()) manager->CheckAdsShowPopup(true);
}
