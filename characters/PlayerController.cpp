/*
 * Drives the player's character from stick input to the end of the level. Init binds OnStickValue
 * to the joystick, which walks and starts dashes, while Update runs the search for a target and
 * the firing. The two meet in the shared state field, so a value set by one steers the other.
 * ExitSequence and CharacterDestroy both close the level by setting a final state and stage, after
 * which LevelOver stops the stick and the attacks.
 */
#include "characters/PlayerController.h"

#include <fmt/format.h>

#include "characters/EnemyController.h"
#include "characters/Joystick.h"
#include "combat/CombatUtil.h"
#include "combat/ElevatorController.h"
#include "combat/Gun.h"
#include "combat/WeaponEventAnim.h"
#include "config/DataConfigFirebase.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/visual/Camera.h"
#include "engine/ui/Image.h"
#include "engine/visual/CameraTweens.h"
#include "game/CreateController.h"
#include "game/GameManager.h"
#include "characters/MapController.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "base/VibrationSetting.h"
#include "net/LogEventApi.h"
#include "sdk/FIRhelper.h"
#include "ui/HitMarkers.h"
#include "ui/UI.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(PlayerController)

namespace {

bool LevelOver() {
    const GameStage stage = CombatUtil::Stage();
    return stage == GameStage::GameOver || stage == GameStage::GameCompleted;
}

void SetActive(const gm::Ref<gm::GameObject>& node, bool shown) {
    if (gm::GameObject* o = node.Get()) o->SetActive(shown);
}

template <class T>
void HideObjectOf(const gm::Ref<T>& part) {
    if (T* p = part.Get()) p->gameObject()->SetActive(false);
}

// Drops the height, so that a target standing higher or lower does not tilt whatever is turned
// towards it.
gm::Vec3 Flat(const gm::Vec3& v) { return gm::Vec3(v.x, 0, v.z); }

} // namespace

// The strings are the field names used in content and do not all match the members:
// "fovOfViewCameraDefaul" fills fieldOfViewDefault. Changing a string breaks its link to content
// that uses it.
void PlayerController::Describe(gm::Fields& f) {
    BaseCharacter::Describe(f);
    f.Field("controller", controller).Field("countEarnMoney", countEarnMoney).Field("capsuleCol", capsuleCol);
    f.Field("joystick", joystick).Field("fxEnd", fxEnd);
    f.Field("fovOfViewCameraDefaul", fieldOfViewDefault).Field("fovOfViewCameraZoomIn", fovOfViewCameraZoomIn);
    f.Field("fovOfViewCameraZoomOut", fovOfViewCameraZoomOut).Field("dashTime", dashTime).Field("dashSpeed", dashSpeed);
    f.Field("fx_Dash", fx_Dash).Field("arrowHide", arrowHide).Field("areaHint", areaHint);
}

void PlayerController::Init() {
    countEarnMoney = 0;
    SetActive(areaHint, true);
    controller = GetComponent<gm::CharacterController>();
    capsuleCol = GetComponent<gm::CapsuleCollider>();
    MapController* map = MapController::Instance();
    UIController* ui = UI::Instance();
    // Fixes the total that FindNearestEnemy later sets the remaining count against: with 5 entries
    // now and 2 left later, it calls SetBarFinish(2, 5). Empty entries not yet pruned are counted
    // too.
    if (ui) ui->totalvalue = map ? static_cast<int>(map->listEnemies.size()) : 0;
    if (map) map->ShowCasesLeft();
    StartCoroutine(FindTargetsWithDelay(kSearchDelay));
    CharacterMove();
}

void PlayerController::CharacterMove() {
    // A repeated call must not add the handler again, or one stick value could move him twice. The
    // flag is set only once a joystick is found, so a call that failed can be repeated.
    if (movementBound_) return;
    Joystick* stick = joystick.Get();
    if (!stick) {
        gm::Log::Warning("PlayerController: joystick is not set");
        return;
    }
    movementBound_ = true;
    stick->OnValueChanged.Add(this, [this](gm::Vec2 v) { OnStickValue(v); });
}

void PlayerController::Update() {
    // The bar is refreshed before the level-over check. A maxValue of 0 gives an empty bar instead
    // of a division by zero; 3 health out of 4 fills 0.75 of it.
    if (gm::Image* bar = healthImg.Get())
        bar->SetFillAmount(maxValue > 0 ? Utils::GetCurrentValueHealth() / maxValue : 0);
    if (LevelOver()) return;
    CharacterAttack();
    if (gm::Animator* anim = animator.Get()) {
        Joystick* stick = joystick.Get();
        anim->SetFloat("Speed", stick ? stick->speed : 0);
    }
    // The game is played on the plane y = 0, so any height picked up while moving is removed each
    // frame until the level is over.
    gm::Vec3 p = transform().position();
    if (p.y != 0) {
        p.y = 0;
        transform().SetPosition(p);
    }
}

void PlayerController::TweenCameraFov(float to) {
    if (gm::Camera* cam = gm::Camera::main()) gm::Tweens::DOFieldOfView(*cam, to, kFovTweenTime);
}

// A zero value skips the walking part but still reaches the dash check at the end, so a dash does
// not need the stick to be held.
void PlayerController::OnStickValue(gm::Vec2 v) {
    // A dead player's stick does nothing, whatever the continue offer's state is.
    if (LevelOver() || state == State::Die || !isActiveAndEnabled()) return;
    if (v != gm::Vec2(0)) {
        TweenCameraFov(fieldOfViewDefault);
        // The first real push starts the level, and isStartGame keeps this block from running
        // again. Stage 2, level 5 is logged as "stage_002_level_005_play".
        if (!isStartGame) {
            CombatUtil::SetStage(GameStage::Ready);
            isStartGame = true;
            LogEventApi::Instance()->LogEvent(MyEventLog::play_level);
            FIRhelper::logEvent(fmt::format("stage_{:03}_level_{:03}_play", StageController::GetCurrentStage(),
                                                        StageController::GetCurrentLevel()));
            if (UIController* ui = UI::Instance()) {
                HideObjectOf(ui->btnShop);
                HideObjectOf(ui->showPopupGameInMarket);
                SetActive(ui->barCurrentLevel, false);
            }
        }
        // He moves in the Attack state too; only the turning is then left to FindNearestEnemy, so
        // that he can walk one way while facing his target.
        if (gm::CharacterController* mover = controller.Get())
            mover->Move(gm::Vec3(v.x, 0, v.y) * speedMovement * gm::Time::deltaTime());
        // Keeps the last push in stick axes, where y stands for the ground's z. A dash that starts
        // on a zero value takes its heading from here.
        direction = gm::Vec3(v.x, v.y, 0);
        if (state != State::Attack) {
            state = State::Run;
            TransRotate(gm::Vec3(v.x, 0, v.y), kTurnWalk);
        }
    }
    Joystick* stick = joystick.Get();
    if (!stick || !stick->isDash) return;
    if (!isDash || cor_DashDelay) {
        // A flick during the cooldown is spent, not kept for the moment the cooldown ends.
        if (state != State::Dash) stick->isDash = false;
        return;
    }
    // The cooldown is started first because DelayDash sets Idle and DashMove sets Dash; in the
    // other order Idle would replace the Dash state.
    cor_DashDelay = StartCoroutine(DelayDash());
    const gm::Vec3 along(direction.x, 0, direction.y);
    if (glm::length(along) > gm::math::Epsilon) transform().SetForward(along);
    StartCoroutine(DashMove(along));
}

// The cooldown counts from the start of the dash, not its end: with dashTime at its default of 1
// second, the next dash is ready about when this one stops. Both isDash and the handle have to be
// reset, as OnStickValue and IsDashReady test both.
gm::Routine PlayerController::DelayDash() {
    isDash = false;
    state = State::Idle;
    gm::WaitForSeconds wait{kDashCooldown};
    co_await wait;
    isDash = true;
    cor_DashDelay = {};
}

gm::Routine PlayerController::DashMove(gm::Vec3 _direction) {
    const float t0 = gm::Time::time();
    if (gm::ParticleSystem* fx = fx_Dash.Get()) {
        fx->gameObject()->SetActive(true);
        fx->Play();
    }
    // Unit length makes the dash independent of how far the stick was pushed; it covers about
    // dashSpeed * dashTime units when nothing blocks it.
    const gm::Vec3 unit = gm::math::SafeNormalize(_direction);
    // A win or a death during the dash ends it: neither state may be overwritten.
    while (gm::Time::time() < t0 + dashTime && state != State::Win && state != State::Die) {
        // Set again every frame, because a stick that is still pushed turns the state to Run in
        // OnStickValue.
        state = State::Dash;
        if (gm::Animator* anim = animator.Get()) anim->CrossFadeInFixedTime("Dash", 0.1f);
        if (gm::CharacterController* mover = controller.Get()) mover->Move(unit * dashSpeed * gm::Time::deltaTime());
        if (Joystick* stick = joystick.Get()) stick->isDash = false;
        gm::NextFrame next;
        co_await next;
    }
    if (state != State::Die && state != State::Win) state = State::Idle;
    gm::WaitForSeconds rest{kDashRest};
    co_await rest;
}

// The search is skipped while the state is Dash, since FindNearestEnemy ends by setting Attack or
// Idle and would overwrite it.
void PlayerController::CharacterAttack() {
    if (state == State::Dash) return;
    // A collection map is walked, never fought: its mode is the map's own.
    MapController* map = MapController::Instance();
    if (map && map->gameMode == GameMode::Collection) {
        map->ShowCasesLeft();
        return;
    }
    FindNearestEnemy();
}

// Prunes the lists, updates the progress bar and the exit, picks the nearest enemy, then either
// locks on or falls back to idle. Pruning has to come first: the loop over liveEnemies uses each
// reference without a null check, and the exit depends on listEnemies being empty.
void PlayerController::FindNearestEnemy() {
    MapController* map = MapController::Instance();
    if (!map) return;
    map->PruneEnemies();
    UIController* ui = UI::Instance();
    if (ui) ui->SetBarFinish(static_cast<int>(map->listEnemies.size()), ui->totalvalue);
    // Only listEnemies holds the lift shut; enemies found in liveEnemies alone do not.
    if (map->listEnemies.empty() && CombatUtil::Stage() != GameStage::GameOver)
        if (ElevatorController* exit = ElevatorController::Instance())
            if (gm::BoxCollider* box = exit->box.Get()) box->SetEnabled(true);

    // Every live enemy of the map counts, listed or spawned, nearest first; the lock-on needs some
    // enemy in sight, as before.
    const gm::Vec3 self = transform().position();
    EnemyController* nearest = nullptr;
    // Squared distances give the same order without a square root. On a tie the earlier entry
    // stays.
    float best = 0;
    for (const auto& ref : map->liveEnemies) {
        EnemyController* e = ref.Get();
        const gm::Vec3 d = e->transform().position() - self;
        const float dist2 = glm::dot(d, d);
        if (!nearest || dist2 < best) {
            nearest = e;
            best = dist2;
        }
    }

    // The arrow guides him only while no target is visible; it hides once one is in sight or none
    // is left.
    if (gm::GameObject* arrow = arrowHide.Get()) {
        if (!nearest || !visibleTargets.empty()) {
            arrow->SetActive(false);
        } else {
            arrow->SetActive(true);
            const gm::Vec3 to = Flat(nearest->transform().position() - arrow->transform().position());
            if (glm::length(to) > gm::math::Epsilon) arrow->transform().SetForward(to);
        }
    }

    gm::Animator* anim = animator.Get();
    // best is a squared distance, so the range is squared as well: with fovDistance 10, an enemy 6
    // units across and 8 ahead gives 100 and is just in range.
    if (nearest && state != State::Die && !visibleTargets.empty() && best <= fovDistance * fovDistance) {
        TransRotate(nearest->transform().position() - self, kTurnLockOn);
        state = State::Attack;
        const gm::Vec2 drag = joystick.Get() ? joystick.Get()->direction : gm::Vec2(0);
        const float length = glm::length(drag);
        // A stick at rest has no length to divide by, so it gives a zero direction.
        const gm::Vec2 d = length > gm::math::Epsilon ? drag / length : gm::Vec2(0);
        if (anim) {
            anim->SetBool("isLockOn", true);
            anim->SetFloat("Horizontal", d.y);
            anim->SetFloat("Vertical", d.x);
        }
        // The lock-on alone does not fire: a shot also needs isShot to be set on the weapon's
        // WeaponEventAnim.
        WeaponEventAnim* window = GetComponentInChildren<WeaponEventAnim>(true);
        if (window && window->isShot)
            if (Gun* gun = currentGun.Get()) Attack(gun->projectileSpawn, nearest->gameObject());
        return;
    }
    // Reached on every search without a lock-on, so a Run state set by the stick lasts only until
    // the next search.
    state = State::Idle;
    if (anim) anim->SetBool("isLockOn", false);
}

void PlayerController::TransRotate(const gm::Vec3& target, float smoothRotate) {
    const gm::Vec3 want = Flat(target);
    // A target straight above, below or at his own position gives no heading, so he keeps the one
    // he has.
    if (glm::length(want) < gm::math::Epsilon) return;
    const gm::Vec3 turned =
        gm::math::RotateTowards(transform().forward(), want, gm::Time::deltaTime() * smoothRotate, 0);
    // With x first, yaw is measured from the z axis: facing +z gives 0 degrees, facing +x gives
    // 90.
    const float yaw = std::atan2(turned.x, turned.z) * gm::math::Rad2Deg;
    transform().SetRotation(gm::math::Euler(0, yaw, 0));
}

// Called on every frame of a lock-on with an open firing window; canAttack turns those calls into
// single shots, with the pause between them left to DelayTimeAttack.
void PlayerController::Attack(const Points& _direction, gm::GameObject* target) {
    if (!canAttack || state != State::Attack) return;
    Gun* gun = currentGun.Get();
    if (!gun) return;
    canAttack = false;
    gun->Shot(nameCheckBullet, gun->projectileSpawn, target);
    StartCoroutine(DelayTimeAttack());
}

void PlayerController::OnTriggerEnter(gm::Collider& other) {
    gm::GameObject& obj = *other.gameObject();
    // The state and stage checks keep a second contact with the lift from starting the exit again.
    if (obj.CompareTag("Elevator") && state != State::Win && !LevelOver()) {
        MapController* map = MapController::Instance();
        if (map && map->listEnemies.empty()) ExitSequence(obj);
    }
    if (obj.CompareTag("ItemHealth")) {
        const float health = Utils::GetCurrentValueHealth();
        // At full health nothing is added, but the pickup is still used up.
        if (health < maxValue) Utils::SetValueHealth(health + 1);
        if (CreateController* factory = CreateController::Instance()) factory->CreateFxHealth(transform());
        CombatUtil::PlaySound(SoundIndex::HealthPickup);
        gm::Destroy(&obj);
    }
    // Obstacles and enemies have a flag each, so a hit from one does not shield him from the
    // other.
    if (obj.CompareTag("Obstacle")) ContactDamage(isHitAttack, &PlayerController::ResetHitAttack, other);
    if (obj.CompareTag("Enemy")) ContactDamage(isHitAttackBoss, &PlayerController::ResetHitAttackEnemy, other);
    if (obj.CompareTag("SoundPlaySceneBoss")) {
        // The trigger is switched off so that walking back through it does not start the music
        // again.
        other.SetEnabled(false);
        CombatUtil::PlaySound(SoundIndex::BossArea);
        CombatUtil::PlayMusic(SoundIndex::BossMusic);
    }
    if (obj.CompareTag("ZoomInCamera")) {
        other.SetEnabled(false);
        TweenCameraFov(fovOfViewCameraZoomIn);
    }
    if (obj.CompareTag("ZoomOutCamera")) {
        other.SetEnabled(false);
        TweenCameraFov(fovOfViewCameraZoomOut);
    }
}

// Takes 1 health, then ignores further contacts of this kind until rearm sets the flag again after
// kContactRearm. The flag and the coroutine passed in must belong together, or the flag stays
// cleared.
void PlayerController::ContactDamage(bool& armed, gm::Routine (PlayerController::*rearm)(), const gm::Collider& by) {
    // On the way into the lift nothing hurts him any more.
    if (!armed || state == State::Win) return;
    TakeDamage(1, by.bounds().center);
    armed = false;
    CombatUtil::ShakeCamera(0.1f, 0.35f, 10, 90, false);
    StartCoroutine((this->*rearm)());
}

gm::Routine PlayerController::ResetHitAttack() {
    gm::WaitForSeconds wait{kContactRearm};
    co_await wait;
    isHitAttack = true;
}

gm::Routine PlayerController::ResetHitAttackEnemy() {
    gm::WaitForSeconds wait{kContactRearm};
    co_await wait;
    isHitAttackBoss = true;
}

void PlayerController::ExitSequence(gm::GameObject& exitTrigger) {
    ElevatorController* exit = ElevatorController::Instance();
    if (exit)
        if (gm::BoxCollider* box = exit->box.Get()) box->SetEnabled(false);
    // Win is set before the walk begins, as it makes TakeDamage ignore hits and ends a dash still
    // running in DashMove.
    state = State::Win;
    SetActive(areaHint, false);
    // The map index moves on with the rest of the progress, when the walk into the lift ends.
    CombatUtil::SetStage(GameStage::GameCompleted);
    if (exit)
        if (gm::Animator* doors = exit->animator.Get()) doors->CrossFadeInFixedTime("Open", 0.1f);
    gm::Vec3 to = exit ? exit->transform().position() : exitTrigger.transform().position();
    // Keeping his own height makes the walk level, and the distance below is then measured along
    // the ground.
    to.y = transform().position().y;
    // The time grows with the distance, so the pace is constant: 8 units take 2 seconds.
    const float time = glm::distance(transform().position(), to) * kExitWalkPerUnit;
    gm::Tweens::DOMove(transform(), to, time).OnComplete([this] { OnExitReached(); }).SetLink(*this);
}

// Runs when the walk tween completes, and only here is GameManager told of the win.
void PlayerController::OnExitReached() {
    if (gm::ParticleSystem* fx = fxEnd.Get()) fx->Play();
    if (gm::Transform* body = transform().GetChild(0)) gm::Tweens::DOScale(*body, 0.0f, kExitShrinkTime);
    CharacterIdle();
    if (GameManager* manager = GameManager::Instance()) manager->GameCompleted();
}

void PlayerController::TakeDamage(float _damage, HitFrom from) {
    // Nothing hurts him on the way into the lift, and a dead man does not die twice.
    if (state == State::Win || state == State::Die) return;
    // May fall below zero: 1 health and 3 damage store -2 at first, and the death branch then
    // stores 0 before deadEvent fires. Exactly 0 counts as dead.
    float health = Utils::GetCurrentValueHealth() - _damage;
    ShowHit(_damage);
    if (from && _damage > 0)
        if (HitMarkers* markers = HitMarkers::InstanceIfAny()) markers->Show(*from);
    Utils::SetValueHealth(health);
    CombatUtil::PlaySound(SoundIndex::Hit);
    if (health > 0) {
        VibrationSetting::Hit();
        return;
    }
    Utils::SetValueHealth(0);
    if (!deadEvent.Empty()) deadEvent.Invoke();
}

void PlayerController::CharacterIdle() {
    if (gm::Animator* anim = animator.Get()) anim->SetFloat("Speed", 0);
}

void PlayerController::CharacterDestroy() {
    Die(SoundIndex::PlayerDeath);
    VibrationSetting::Death();
    state = State::Die;
    SetActive(areaHint, false);
    if (gm::CapsuleCollider* capsule = capsuleCol.Get()) capsule->SetEnabled(false);
    LogEventApi::Instance()->logLoseLevel();
    DataConfigFirebase::SetCountDiePlayerFirebase(DataConfigFirebase::GetCountDiePlayerFirebase() + 1);
    // Disabling the component stops Update, and with it the targeting and firing.
    SetEnabled(false);
    // Update no longer redraws the bar, so the object holding it is hidden.
    if (gm::Image* bar = healthImg.Get())
        if (gm::Transform* parent = bar->transform().parent()) parent->gameObject().SetActive(false);
    CombatUtil::ShakeCamera(0.5f, 0.5f, 10, 90, true);
    CombatUtil::SetStage(GameStage::GameOver);
    if (GameManager* manager = GameManager::Instance()) manager->CheckAdsShowPopup(true);
}

} // namespace gunman
