/*
 * Keeps difficulty settings and counters in PlayerPrefs, one key per value, so they outlast the
 * run. Nothing is cached: a getter reads the store and returns its fallback until a value has been
 * written. Setters store what they are given without a range check.
 */
#include "config/DataConfigFirebase.h"

#include "engine/prefs/PlayerPrefs.h"

namespace gunman {

using gm::PlayerPrefs;
using D = DataConfigFirebase;

// Deaths in the current window, not over the player's lifetime: AdaptiveDifficulty puts this back
// to 0 when the window closes.
void D::SetCountDiePlayerFirebase(int count) { PlayerPrefs::SetInt(COUNT_DIE_PLAYER_CONFIG_FIBASE, count); }
int D::GetCountDiePlayerFirebase() { return PlayerPrefs::GetInt(COUNT_DIE_PLAYER_CONFIG_FIBASE, 0); }

// The four enemy values are percentages to add: 25 turns 100 health into 125, and the fallback 0
// changes nothing. SetupInfo writes one percentage to all four, but they are stored and applied
// separately.
void D::SetValueHealthEnemyConfigFirebase(float count) { PlayerPrefs::SetFloat(VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE, count); }
float D::GetValueHealthEnemyConfigFirebase() { return PlayerPrefs::GetFloat(VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE, 0.0f); }
void D::SetValueDamageEnemyConfigFirebase(float count) { PlayerPrefs::SetFloat(VALUE_DAMAGE_ENEMY_DATA_CONFIG_FIREBASE, count); }
float D::GetValueDamageEnemyConfigFirebase() { return PlayerPrefs::GetFloat(VALUE_DAMAGE_ENEMY_DATA_CONFIG_FIREBASE, 0.0f); }
void D::SetValueSpeedEnemyConfigFirebase(float count) { PlayerPrefs::SetFloat(VALUE_SPEED_ENEMY_DATA_CONFIG_FIREBASE, count); }
float D::GetValueSpeedEnemyConfigFirebase() { return PlayerPrefs::GetFloat(VALUE_SPEED_ENEMY_DATA_CONFIG_FIREBASE, 0.0f); }
void D::SetValueSpeedWeaponEnemyConfigFirebase(float speed) { PlayerPrefs::SetFloat(VALUE_SPEED_WEAPON_ENEMY_DATA_CONFIG_FIREBASE, speed); }
float D::GetValueSpeedWeaponEnemyConfigFirebase() { return PlayerPrefs::GetFloat(VALUE_SPEED_WEAPON_ENEMY_DATA_CONFIG_FIREBASE, 0.0f); }

// Compared with the total level pass count to decide when the window closes, then reset together
// with the deaths.
void D::SetCurrentLevelPassFirebase(int count) { PlayerPrefs::SetInt(CURRENT_LEVEL_PASS_CONFIG_FIREBASE, count); }
int D::GetCurrentLevelPassFirebase() { return PlayerPrefs::GetInt(CURRENT_LEVEL_PASS_CONFIG_FIREBASE, 0); }

// The setter replaces the stored amount: 50 followed by 30 leaves 30, so a caller that wants a sum
// must add the current total first.
void D::SetMoneyPlusInLvFirebase(float count) { PlayerPrefs::SetFloat(MONEY_DATA_CONFIG_FIREBASE, count); }
float D::GetTotalMoneyFirebase() { return PlayerPrefs::GetFloat(MONEY_DATA_CONFIG_FIREBASE, 0.0f); }

// Death bounds for the classes. VeryEasy takes its bound and below, VeryHard its bound and above,
// and the three between match one exact count, so a fraction such as 1.5 there matches nothing.
// The fallbacks 0 to 4 leave no gap; raising only VeryHard to 6 would leave 4 and 5 deaths without
// a class.
void D::SetTotalCountPlayerDieVeryEasy(float count) { PlayerPrefs::SetFloat(TOTAL_COUNT_DIE_PLAYER_VERY_EASY, count); }
float D::GetTotalCountPlayerDieVeryEasy() { return PlayerPrefs::GetFloat(TOTAL_COUNT_DIE_PLAYER_VERY_EASY, 0.0f); }
void D::SetTotalCountPlayerDieEasy(float count) { PlayerPrefs::SetFloat(TOTAL_COUNT_DIE_PLAYER_EASY, count); }
float D::GetTotalCountPlayerDieEasy() { return PlayerPrefs::GetFloat(TOTAL_COUNT_DIE_PLAYER_EASY, 1.0f); }
void D::SetTotalCountPlayerDieMedium(float count) { PlayerPrefs::SetFloat(TOTAL_COUNT_DIE_PLAYER_MEDIUM, count); }
float D::GetTotalCountPlayerDieMedium() { return PlayerPrefs::GetFloat(TOTAL_COUNT_DIE_PLAYER_MEDIUM, 2.0f); }
void D::SetTotalCountPlayerDieHard(float count) { PlayerPrefs::SetFloat(TOTAL_COUNT_DIE_PLAYER_HARD, count); }
float D::GetTotalCountPlayerDieHard() { return PlayerPrefs::GetFloat(TOTAL_COUNT_DIE_PLAYER_HARD, 3.0f); }
void D::SetTotalCountPlayerDieVeryHard(float count) { PlayerPrefs::SetFloat(TOTAL_COUNT_DIE_PLAYER_VERY_HARD, count); }
float D::GetTotalCountPlayerDieVeryHard() { return PlayerPrefs::GetFloat(TOTAL_COUNT_DIE_PLAYER_VERY_HARD, 4.0f); }

// Percentage each class gives the enemies; a negative one weakens them, -10 turning 50 damage into
// 45. A new value takes effect only when SetupInfo next copies it into the enemy values, and with
// the fallback 0 a class leaves enemies at their base numbers.
void D::SetPercentTypePlayerVeryEasy(float count) { PlayerPrefs::SetFloat(PERCENT_TYPE_PLAYER_VERY_EASY, count); }
float D::GetPercentTypePlayerVeryEasy() { return PlayerPrefs::GetFloat(PERCENT_TYPE_PLAYER_VERY_EASY, 0.0f); }
void D::SetPercentTypePlayerEasy(float count) { PlayerPrefs::SetFloat(PERCENT_TYPE_PLAYER_EASY, count); }
float D::GetPercentTypePlayerEasy() { return PlayerPrefs::GetFloat(PERCENT_TYPE_PLAYER_EASY, 0.0f); }
void D::SetPercentTypePlayerMedium(float count) { PlayerPrefs::SetFloat(PERCENT_TYPE_PLAYER_MEDIUM, count); }
float D::GetPercentTypePlayerMedium() { return PlayerPrefs::GetFloat(PERCENT_TYPE_PLAYER_MEDIUM, 0.0f); }
void D::SetPercentTypePlayerHard(float count) { PlayerPrefs::SetFloat(PERCENT_TYPE_PLAYER_HARD, count); }
float D::GetPercentTypePlayerHard() { return PlayerPrefs::GetFloat(PERCENT_TYPE_PLAYER_HARD, 0.0f); }
void D::SetPercentTypePlayerVeryHard(float count) { PlayerPrefs::SetFloat(PERCENT_TYPE_PLAYER_VERY_HARD, count); }
float D::GetPercentTypePlayerVeryHard() { return PlayerPrefs::GetFloat(PERCENT_TYPE_PLAYER_VERY_HARD, 0.0f); }

// Window length. A total of 0 closes the window after a single pass.
void D::SetTotalLevelPassFirebase(int count) { PlayerPrefs::SetInt(TOTAL_LEVEL_PASS_CONFIG_FIREBASE, count); }
int D::GetTotalLevelPassFirebase() { return PlayerPrefs::GetInt(TOTAL_LEVEL_PASS_CONFIG_FIREBASE, 3); }

} // namespace gunman
