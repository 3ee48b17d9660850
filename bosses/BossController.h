#pragma once
// What every boss shares over the enemy base: the wake-up test, the one death (an opened money case,
// the HUD's boss strip hidden, then the enemy death that turns every collider off), the guard that a boss's routines and contact
// handlers check, and the HUD's boss health bar while it lives. Each boss adds its cycle through the
// hooks below.
#include "characters/EnemyController.h"

namespace gunman {

class BossController : public EnemyController {
public:
    void Update() override;
    // The shared death, once: StopBehaviour, Die(1), state Die and isDead, the opened case,
    // AfterCase, then the enemy death step.
    void CharacterDestroy() final;

    // The player is still a target, the boss lives and the game goes on.
    bool Engaged() const;
    // The player's object, or nullptr with a log line (once per boss) when there is none.
    gm::GameObject* Target();
    // Plain distance to the player on the ground plane; infinity without a player.
    float DistanceToPlayer();
    // Its square, for the bosses whose thresholds are squared distances (exact at whole numbers).
    float SqrDistanceToPlayer();
    // Where the player stands; the boss's own position when there is none.
    gm::Vec3 PlayerPosition();
    // Upright turn towards a point.
    void FacePoint(const gm::Vec3& point);

    // The wind-up's glow on the boss's body for `seconds` (its colour and flicker are its model's
    // content); Glowing tells whether it shows now.
    void Glow(float seconds);
    void EndGlow();
    bool Glowing() const;
    // Seconds from the start of the animation state to the release it raises (the event named
    // `release`): how long that attack winds up. 0 when the state or the event is not there.
    float WindUpOf(const char* state, const char* release) const;
    // The state's length in seconds (a looping attack's next release is one length after the last).
    float LengthOf(const char* state) const;
    // The glow until that release.
    void GlowUntil(const char* state, const char* release) { Glow(WindUpOf(state, release)); }
    // How close the player has come to a strike's reach: 0 at warnReach times the reach, 1 at it,
    // negative further off (a blow that lands the moment he is in reach shows it).
    float ReachProgress(float reach, float warnReach);
    // Every wind-up mark the boss carries and its glow gone: its attack landed or it died.
    void ClearTelegraphs();

protected:
    // The start of a boss that waits for the player: Init, the agent at its movement speed (when
    // moveAgent), idle with no attack until WakeUp, and the wake-up test running.
    void StartWaiting(bool moveAgent = true);
    // A chaser's frame towards its striking range: stopped when it is dead, has won or the game is
    // over; beyond strikeRangeSquared it runs at the player playing runClip; within it, it faces him
    // and stops. True on the frame it enters the strike, for the boss to play its strike clip.
    bool ChaseToStrike(float strikeRangeSquared, const char* runClip);
    // The wake-up test: once a frame while Engaged; when the player is within fovDistance, WakeUp and end.
    gm::Routine CheckDistance();
    virtual void WakeUp() {}
    // Before the death step: stop the boss's own routines.
    virtual void StopBehaviour() {}
    // After the case is made.
    virtual void AfterCase() {}
    // The common head of a chaser's path refresh: false when the routine ends (the boss is dead, or the
    // game is over and endAtGameOver; either way the agent stops); chase tells whether the player is in
    // sight distance to be chased now.
    bool ChaserRefresh(bool endAtGameOver, bool& chase);
    // Sets the HUD's boss bar; called each frame while the boss lives.
    void FillBossBar();

private:
    void DropCase();
    bool warnedNoPlayer_ = false;
    bool cleared_ = false;
};

} // namespace gunman
