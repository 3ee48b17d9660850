/*
 * Turns the deaths of a finished window into a class, stores that class's percentage as the enemy
 * scaling, and later applies it to enemy numbers. The two halves meet only in the preferences kept
 * by DataConfigFirebase, so scaling from an earlier run still applies.
 */
#include "config/AdaptiveDifficulty.h"

#include <optional>

#include "config/DataConfigFirebase.h"

namespace gunman {

using D = DataConfigFirebase;

namespace {

// Bounds and deaths are read fresh for each test. Easy, Medium and Hard each match one exact count.
std::optional<AdaptiveDifficulty::TypeOfPlayer> Classify() {
    using T = AdaptiveDifficulty::TypeOfPlayer;
    // The first match wins. With the fallback bounds 0 to 4, no deaths give VeryEasy, 2 give
    // Medium and 7 give VeryHard.
    if (D::GetTotalCountPlayerDieVeryEasy() >= static_cast<float>(D::GetCountDiePlayerFirebase())) return T::VeryEasy;
    if (D::GetTotalCountPlayerDieEasy() == static_cast<float>(D::GetCountDiePlayerFirebase())) return T::Easy;
    if (D::GetTotalCountPlayerDieMedium() == static_cast<float>(D::GetCountDiePlayerFirebase())) return T::Medium;
    if (D::GetTotalCountPlayerDieHard() == static_cast<float>(D::GetCountDiePlayerFirebase())) return T::Hard;
    if (D::GetTotalCountPlayerDieVeryHard() <= static_cast<float>(D::GetCountDiePlayerFirebase())) return T::VeryHard;
    // Reached when the count falls in a gap, such as 5 deaths with Hard at 3 and VeryHard at 8;
    // the stored scaling then stays as it was.
    return std::nullopt;
}

// percent is a change, not a factor: 20 turns 50 into 60, and 0 leaves it alone.
void Scale(float& value, float percent) { value = value + value * (percent / 100.0f); }

} // namespace

void AdaptiveDifficulty::SetCountPlayerDieInLevel() {
    // The total must be exceeded, so with 3 the window closes at a count of 4.
    if (D::GetCurrentLevelPassFirebase() <= D::GetTotalLevelPassFirebase()) return;
    if (auto type = Classify()) {
        typeOfPlayer = *type;
        SetupInfoConfigFirebase(typeOfPlayer);
    }
    // A new window starts whether or not a class matched.
    D::SetCountDiePlayerFirebase(0);
    D::SetCurrentLevelPassFirebase(0);
}

void AdaptiveDifficulty::SetupInfoConfigFirebase(TypeOfPlayer type) {
    switch (type) {
    case TypeOfPlayer::VeryEasy: SetupInfo(D::GetPercentTypePlayerVeryEasy()); break;
    case TypeOfPlayer::Easy: SetupInfo(D::GetPercentTypePlayerEasy()); break;
    case TypeOfPlayer::Medium: SetupInfo(D::GetPercentTypePlayerMedium()); break;
    case TypeOfPlayer::Hard: SetupInfo(D::GetPercentTypePlayerHard()); break;
    case TypeOfPlayer::VeryHard: SetupInfo(D::GetPercentTypePlayerVeryHard()); break;
    default: break;
    }
}

void AdaptiveDifficulty::SetupInfo(float percent) {
    D::SetValueDamageEnemyConfigFirebase(percent);
    D::SetValueHealthEnemyConfigFirebase(percent);
    D::SetValueSpeedEnemyConfigFirebase(percent);
    D::SetValueSpeedWeaponEnemyConfigFirebase(percent);
}

void AdaptiveDifficulty::GetInfoConfigFirebase(float& _damageEnemy, float& _valuehealthEnemy, float& _speedEnemy,
                                                   float& _speedBulletEnemy) {
    Scale(_damageEnemy, D::GetValueDamageEnemyConfigFirebase());
    Scale(_valuehealthEnemy, D::GetValueHealthEnemyConfigFirebase());
    Scale(_speedEnemy, D::GetValueSpeedEnemyConfigFirebase());
    Scale(_speedBulletEnemy, D::GetValueSpeedWeaponEnemyConfigFirebase());
}

} // namespace gunman
