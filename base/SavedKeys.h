#pragma once
// Every value the game itself saves: its key and the type it is saved and read as. The game's
// accessors take their keys from here, and `gunman prefs set` checks a value against it, so an edit
// by hand cannot store a type the game would ignore. A new saved value gets its row here first.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

namespace gunman {

struct SavedKey {
    std::string_view key;
    gm::PrefType type;
    // The key followed by a number names one of a family ("INDEX_WEAPON_DATA_3": weapon 3 unlocked).
    bool numbered = false;

    std::string str() const { return std::string(key); }
    // key + n, for a numbered family.
    std::string operator()(int n) const { return std::string(key) + std::to_string(n); }
};

namespace SavedKeys {

using gm::PrefType;

// Progress.
inline constexpr SavedKey kStageRecord{"stageData", PrefType::String};
inline constexpr SavedKey kStageRecordUnreadable{"stageData_unreadable", PrefType::String};
inline constexpr SavedKey kMapIndex{"STAGE_DATA_", PrefType::Int};
// When the stage record and the map index disagree, the one that loses is kept here.
inline constexpr SavedKey kStageRecordReplaced{"stageData_replaced", PrefType::String};
inline constexpr SavedKey kMapIndexReplaced{"STAGE_DATA_replaced", PrefType::Int};
inline constexpr SavedKey kLevelMarker{"LEVEL_DATA_", PrefType::Int};
inline constexpr SavedKey kStageText{"STAGE_TEXT_DATA_", PrefType::Int};
inline constexpr SavedKey kCountLevel{"COUNT_LEVEL_DATA_", PrefType::Int};
inline constexpr SavedKey kCountLevelColor{"COUNT_LEVEL_CHANGE_COLOR_DATA_", PrefType::Int};
inline constexpr SavedKey kEnemiesKilled{"COUNT_ENEMY_DEAD_DATA_", PrefType::Int};
inline constexpr SavedKey kRatingShown{"SHOW_POPUP_RATING_DATA_", PrefType::Int};
// The player.
inline constexpr SavedKey kHealth{"HLEATH_VALUE_DATA_", PrefType::Float};
inline constexpr SavedKey kMoney{"MONEY_DATA_", PrefType::Int};
inline constexpr SavedKey kDiamonds{"AMOUNT_DIAMOND_DATA_", PrefType::Int};
inline constexpr SavedKey kWeapon{"INDEX_WEAPON_DATA_", PrefType::Int};
inline constexpr SavedKey kWeaponUnlocked{"INDEX_WEAPON_DATA_", PrefType::Int, true};
// Difficulty: the remote values and the window of levels and deaths they are judged over.
inline constexpr SavedKey kMoneyConfig{"MONEY_DATA_CONFIG_FIREBASE_", PrefType::Float};
inline constexpr SavedKey kLevelsPassed{"CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", PrefType::Int};
inline constexpr SavedKey kLevelsPerWindow{"TOTAL_LEVEL_PASS_CONFIG_FIREBASE_", PrefType::Int};
inline constexpr SavedKey kDeaths{"COUNT_DIE_PLAYER_CONFIG_FIBASE_", PrefType::Int};
inline constexpr SavedKey kDeathsVeryEasy{"TOTAL_COUNT_DIE_PLAYER_VERY_EASY_", PrefType::Float};
inline constexpr SavedKey kDeathsEasy{"TOTAL_COUNT_DIE_PLAYER_EASY_", PrefType::Float};
inline constexpr SavedKey kDeathsMedium{"TOTAL_COUNT_DIE_PLAYER_MEDIUM_", PrefType::Float};
inline constexpr SavedKey kDeathsHard{"TOTAL_COUNT_DIE_PLAYER_HARD_", PrefType::Float};
inline constexpr SavedKey kDeathsVeryHard{"TOTAL_COUNT_DIE_PLAYER_VERY_HARD_", PrefType::Float};
inline constexpr SavedKey kPercentVeryEasy{"PERCENT_TYPE_PLAYER_VERY_EASY_", PrefType::Float};
inline constexpr SavedKey kPercentEasy{"PERCENT_TYPE_PLAYER_EASY_", PrefType::Float};
inline constexpr SavedKey kPercentMedium{"PERCENT_TYPE_PLAYER_MEDIUM_", PrefType::Float};
inline constexpr SavedKey kPercentHard{"PERCENT_TYPE_PLAYER_HARD_", PrefType::Float};
inline constexpr SavedKey kPercentVeryHard{"PERCENT_TYPE_PLAYER_VERY_HARD_", PrefType::Float};
inline constexpr SavedKey kEnemyHealth{"VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE_", PrefType::Float};
inline constexpr SavedKey kEnemyDamage{"VALUE_DAMAGE_ENEMY_DATA_CONFIG_FIREBASE_", PrefType::Float};
inline constexpr SavedKey kEnemySpeed{"VALUE_SPEED_ENEMY_DATA_CONFIG_FIREBASE_", PrefType::Float};
inline constexpr SavedKey kEnemyBulletSpeed{"VALUE_SPEED_WEAPON_ENEMY_DATA_CONFIG_FIREBASE", PrefType::Float};
// The advert pacing and the app-open advert of the region the remote configuration chose.
inline constexpr SavedKey kAdsFullTotal{"cf_fullTotalOfday", PrefType::Int};
inline constexpr SavedKey kAdsFullLevelStart{"cf_fullLevelStart", PrefType::Int};
inline constexpr SavedKey kAdsFullDeltatime{"cf_fullDeltatime", PrefType::Int};
inline constexpr SavedKey kAdsFullNumover{"cf_fulldefaultnumover", PrefType::Int};
inline constexpr SavedKey kAdsFullBands{"cf_fullNumover", PrefType::String};
inline constexpr SavedKey kAdsGiftTotal{"cf_giftTotalOfday", PrefType::Int};
inline constexpr SavedKey kAdsGiftDeltatime{"cf_giftDeltatime", PrefType::Int};
inline constexpr SavedKey kAdsStepBanner{"cf_step_banner", PrefType::String};
inline constexpr SavedKey kAdsStepFull{"cf_step_full", PrefType::String};
inline constexpr SavedKey kAdsStepGift{"cf_step_gift", PrefType::String};
inline constexpr SavedKey kAdsTypeFullStart{"cf_type_full_start", PrefType::Int};
inline constexpr SavedKey kAdsWaitSplash{"cf_wait_splash", PrefType::Int};
inline constexpr SavedKey kOpenAdType{"cf_open_ad_type", PrefType::Int};
inline constexpr SavedKey kOpenAdLevel{"cf_open_ad_level_show", PrefType::Int};
inline constexpr SavedKey kOpenAdLaunches{"cf_count_open_show_ads_open", PrefType::Int};
// The player's settings (base/SoundSetting.h, base/VibrationSetting.h and base/SavedSetting.h read
// them under these names).
inline constexpr SavedKey kSound{"Sound", PrefType::Int};
inline constexpr SavedKey kMusicVolume{"MusicVolume", PrefType::Float};
inline constexpr SavedKey kEffectsVolume{"EffectsVolume", PrefType::Float};
inline constexpr SavedKey kVibration{"Vibration", PrefType::Int};
inline constexpr SavedKey kScreenShake{"ScreenShake", PrefType::Int};
inline constexpr SavedKey kFullscreen{"Fullscreen", PrefType::Int};
inline constexpr SavedKey kLanguage{"Language", PrefType::String};
// The promotion list and the game it promotes next.
inline constexpr SavedKey kPromoList{"cf_my_game_promo", PrefType::String};
inline constexpr SavedKey kPromoNext{"mem_game_will_promo", PrefType::String};
// The update the remote configuration offers, and when the prompt last showed which version.
inline constexpr SavedKey kUpdateVersion{"update_ver", PrefType::String};
inline constexpr SavedKey kUpdateStatus{"update_status", PrefType::Int};
inline constexpr SavedKey kUpdateGameid{"update_gameid", PrefType::String};
inline constexpr SavedKey kUpdateLink{"update_link", PrefType::String};
inline constexpr SavedKey kUpdateTitle{"update_title", PrefType::String};
inline constexpr SavedKey kUpdateDes{"update_des", PrefType::String};
inline constexpr SavedKey kUpdateVersionShown{"update_ver_show", PrefType::String};
inline constexpr SavedKey kUpdateTimeShown{"update_memtime_show", PrefType::Int};

inline constexpr SavedKey kAll[] = {
    kStageRecord, kStageRecordUnreadable, kMapIndex, kStageRecordReplaced, kMapIndexReplaced, kLevelMarker,
    kStageText, kCountLevel, kCountLevelColor,
    kEnemiesKilled, kRatingShown, kHealth, kMoney, kDiamonds, kWeapon, kWeaponUnlocked, kMoneyConfig,
    kLevelsPassed, kLevelsPerWindow, kDeaths, kDeathsVeryEasy, kDeathsEasy, kDeathsMedium, kDeathsHard,
    kDeathsVeryHard, kPercentVeryEasy, kPercentEasy, kPercentMedium, kPercentHard, kPercentVeryHard,
    kEnemyHealth, kEnemyDamage, kEnemySpeed, kEnemyBulletSpeed, kAdsFullTotal, kAdsFullLevelStart,
    kAdsFullDeltatime, kAdsFullNumover, kAdsFullBands, kAdsGiftTotal, kAdsGiftDeltatime, kAdsStepBanner, kAdsStepFull,
    kAdsStepGift, kAdsTypeFullStart, kAdsWaitSplash, kOpenAdType, kOpenAdLevel, kOpenAdLaunches, kPromoList,
    kPromoNext, kUpdateVersion, kUpdateStatus, kUpdateGameid, kUpdateLink, kUpdateTitle, kUpdateDes,
    kUpdateVersionShown, kUpdateTimeShown, kSound, kMusicVolume, kEffectsVolume, kVibration, kScreenShake,
    kFullscreen, kLanguage,
};

// The row a stored key belongs to (an exact key first, then a numbered family), if it is the game's.
std::optional<SavedKey> Find(std::string_view key);

} // namespace SavedKeys

} // namespace gunman
