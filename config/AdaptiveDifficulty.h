#pragma once
// Adaptive difficulty: sorts the player into a class by the deaths counted over a window of won
// levels, and scales every enemy created afterwards by that class's percentage.
#include <cstdint>

namespace gunman {

class AdaptiveDifficulty {
public:
    enum class TypeOfPlayer : int32_t { VeryEasy = 0, Easy = 1, Medium = 2, Hard = 3, VeryHard = 4 };

    // This run's class only; what lasts between runs is the stored enemy scaling.
    static inline TypeOfPlayer typeOfPlayer = TypeOfPlayer::Medium;

    // Called at every level load, before the map is made.
    static void SetCountPlayerDieInLevel();
    static void SetupInfoConfigFirebase(TypeOfPlayer typeOfPlayer);
    static void SetupInfo(float percent);
    // Scales an enemy's statistics in place by the stored percentages.
    static void GetInfoConfigFirebase(float& _damageEnemy, float& _valuehealthEnemy, float& _speedEnemy,
                                      float& _speedBulletEnemy);
};

} // namespace gunman
