/*
 * Reads and writes the player's progress straight through the preference store, and adds random
 * draws and money formatting. Each getter supplies the value used before anything is saved, and
 * the plain setters store their argument unchecked. Money, diamonds and the stage number change
 * through one read, add and write helper that stops at the int range. The integer draw also
 * depends on the previous result, which all its callers share.
 */
#include "base/Utils.h"

#include <limits>

#include "engine/core/Saturate.h"
#include "engine/prefs/PlayerPrefs.h"

namespace gunman {

namespace {

using gm::SaturatedAdd;

// Money and diamonds are never clamped at zero, but a sum past the int range would wrap into
// nonsense, so it stops at the edge instead.
void AddToInt(const std::string& key, int defaultValue, int64_t amount) {
    // With 50 saved, an amount of -80 stores -30; callers that must not overspend have to compare
    // the total first.
    gm::PlayerPrefs::SetInt(key, SaturatedAdd(gm::PlayerPrefs::GetInt(key, defaultValue), amount));
}

std::string WeaponKey(int index) { return SavedKeys::kWeaponUnlocked(index); }

} // namespace

void Utils::SetStage(int _index) { gm::PlayerPrefs::SetInt(STAGE_DATA, _index); }
int Utils::GetStage() { return gm::PlayerPrefs::GetInt(STAGE_DATA, 0); }

void Utils::AddMoney(int count) { AddToInt(MONEY_DATA, 0, count); }
int Utils::GetTotalMoney() { return gm::PlayerPrefs::GetInt(MONEY_DATA, 0); }
// Widened before the minus sign, because negating the smallest int would overflow.
void Utils::RemoveMoney(int count) { AddToInt(MONEY_DATA, 0, -static_cast<int64_t>(count)); }

void Utils::AddDiamonds(int diamond) { AddToInt(AMOUNT_DIAMOND_DATA, 0, diamond); }
int Utils::GetDiamonds() { return gm::PlayerPrefs::GetInt(AMOUNT_DIAMOND_DATA, 0); }
void Utils::RemoveDiamonds(int diamond) { AddToInt(AMOUNT_DIAMOND_DATA, 0, -static_cast<int64_t>(diamond)); }

void Utils::SetValueHealth(float _value) { gm::PlayerPrefs::SetFloat(HEALTH_VALUE_DATA, _value); }
// A player with no saved health starts at 5.
float Utils::GetCurrentValueHealth() { return gm::PlayerPrefs::GetFloat(HEALTH_VALUE_DATA, 5.0f); }

void Utils::SetIndexWeapon(int index) { gm::PlayerPrefs::SetInt(INDEX_WEAPON_DATA, index); }
int Utils::GetIndexWeapon() { return gm::PlayerPrefs::GetInt(INDEX_WEAPON_DATA, 0); }
// Weapon 3 is stored under "INDEX_WEAPON_DATA_3", apart from the current index under
// "INDEX_WEAPON_DATA_".
void Utils::UnlockWeapon(int index) { gm::PlayerPrefs::SetInt(WeaponKey(index), 1); }
bool Utils::IsUnlockWeapon(int index) { return gm::PlayerPrefs::GetInt(WeaponKey(index), 0) == 1; }

void Utils::SetCountEnemyDead(int count) { gm::PlayerPrefs::SetInt(COUNT_ENEMY_DEAD_DATA, count); }
int Utils::GetTotalEnemyDead() { return gm::PlayerPrefs::GetInt(COUNT_ENEMY_DEAD_DATA, 0); }
void Utils::ResetTotalEnemyDead() { gm::PlayerPrefs::SetInt(COUNT_ENEMY_DEAD_DATA, 0); }

void Utils::SetShowPopupRating(int count) { gm::PlayerPrefs::SetInt(SHOW_POPUP_RATING_DATA, count); }
int Utils::GetShowPopupRating() { return gm::PlayerPrefs::GetInt(SHOW_POPUP_RATING_DATA, 0); }

void Utils::SetLevelMarker(int _index) { gm::PlayerPrefs::SetInt(LEVEL_DATA, _index); }
int Utils::GetLevelMarker() { return gm::PlayerPrefs::GetInt(LEVEL_DATA, 0); }

// The count starts at 1, so a first call with 1 stores 2.
void Utils::AddToStageNumber(int _index) { AddToInt(STAGE_TEXT_DATA, 1, _index); }
int Utils::GetStageNumber() { return gm::PlayerPrefs::GetInt(STAGE_TEXT_DATA, 1); }
void Utils::ResetStageNumber() { gm::PlayerPrefs::SetInt(STAGE_TEXT_DATA, 1); }

void Utils::SetCountLevel(int count) { gm::PlayerPrefs::SetInt(COUNT_LEVEL_DATA, count); }
int Utils::GetCountLevel() { return gm::PlayerPrefs::GetInt(COUNT_LEVEL_DATA, 0); }

void Utils::SetColorCounter(int _index) { gm::PlayerPrefs::SetInt(COUNT_LEVEL_CHANGE_COLOR_DATA, _index); }
int Utils::GetColorCounter() { return gm::PlayerPrefs::GetInt(COUNT_LEVEL_CHANGE_COLOR_DATA, 0); }

void Utils::SetBool(const std::string& key, bool state) { gm::PlayerPrefs::SetInt(key, state ? 1 : 0); }
bool Utils::GetBool(const std::string& key) { return gm::PlayerPrefs::GetInt(key, 0) == 1; }

// Built from the top bits of one draw so that the unit value never reaches 1 (the standard
// float distribution can round up to it).
double Utils::GetRandomNumber(double minimum, double maximum) {
    // The shift leaves 53 bits, which a double holds exactly, so the largest unit is 1 - 2^-53.
    const double unit = static_cast<double>(gm::Random::Engine()() >> 11) * 0x1p-53;
    return minimum + (maximum - minimum) * unit;
}

float Utils::GetRandomNumber(float minimum, float maximum) {
    // The same with 24 bits, the precision of a float; more could round up to 1.
    const float unit = static_cast<float>(gm::Random::Engine()() >> 40) * 0x1p-24f;
    return minimum + (maximum - minimum) * unit;
}

int Utils::GenerateRandomNumber(int min, int max) {
    // A range of one value (or none, which draws min) can only repeat the previous result;
    // hand that back instead of drawing forever.
    const bool singleValue = static_cast<int64_t>(max) - min <= 1;
    // After a 4, the range (4, 5) returns 4 at once; after any other result it draws normally.
    if (singleValue && min == lastRandomNumber) return lastRandomNumber;
    int number;
    do {
        // Repeats are redrawn: after a 1, Range(0, 3) runs until it gives 0 or 2. As the
        // remembered number begins at 0, a first call over a wider range cannot return 0.
        number = gm::Random::Range(min, max);
    } while (number == lastRandomNumber);
    lastRandomNumber = number;
    return number;
}

// Tests the largest unit first, and integer division drops the remainder: 999999 gives "999K", not
// "1M".
std::string Utils::ConvertMoneyToString(int64_t money) {
    if (money >= 1'000'000'000) return std::to_string(money / 1'000'000'000) + "B";
    if (money >= 1'000'000) return std::to_string(money / 1'000'000) + "M";
    if (money >= 1000) return std::to_string(money / 1000) + "K";
    return std::to_string(money);
}

} // namespace gunman
