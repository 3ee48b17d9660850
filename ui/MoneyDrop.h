#pragma once
// The coins of a money drop: they burst out around the drop, wait, then fly to the player along
// moveCurve, and each one that arrives credits its value. After the last coin the drop goes back to
// the pool (it deactivates, standing at the origin where the next burst expects it).
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/routine/Behaviour.h"

namespace gunman {

class MoneyDrop : public gm::Behaviour {
public:
    // Seconds of the burst, and of the pause before the flight.
    float speedOut = 0.4f;
    // Units per second towards the player.
    float speedIn = 12;
    float distanceMin = -1;
    float distanceMax = 1;
    gm::Ease outEase = gm::Ease::OutQuad;
    gm::AnimationCurve moveCurve = gm::AnimationCurve::Linear(0, 0, 1, 1);

    // Coins wait after their burst until the player is this close.
    static constexpr float kFlyDistance = 10;
    // A coin this close to the player credits at once: the flight's rate divides by the distance.
    static constexpr float kCreditAtOnceDistance = 0.05f;
    // What a coin is worth on top of the remote money value.
    static constexpr int kCoinBase = 5;

    void PlayFx();
    void MoveOut(gm::GameObject& obj);
    gm::Routine MoveIn(gm::Ref<gm::GameObject> obj);

    // The worth of one coin: the remote money value's whole part plus the base, times the map's coin
    // scale (rounded to the nearest whole coin).
    static int CoinValue(float scale = 1);
    // Banks one coin: saved money, the level's earnings, the analytics counter and the HUD.
    static void Credit(int value);

    void Describe(gm::Fields& f) override;

private:
    void Landed(gm::GameObject& obj);

    int inFlight_ = 0;
    // Each coin's place in the template, where every burst starts.
    std::vector<gm::Vec3> restPositions_;
};

} // namespace gunman
