#pragma once
// The player's saved progress (money, diamonds, map index, health, weapons, counters) and a few
// general helpers. Every accessor goes to the preference store; nothing is cached here.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "base/SavedKeys.h"

namespace gunman {

class Utils {
public:
    // Draws use the game's one generator (gm::Random), so a seeded run replays the same numbers.
    static inline int lastRandomNumber = 0;

    static inline const std::string STAGE_DATA = SavedKeys::kMapIndex.str();
    static inline const std::string MONEY_DATA = SavedKeys::kMoney.str();
    static inline const std::string LEVEL_DATA = SavedKeys::kLevelMarker.str();
    static inline const std::string STAGE_TEXT_DATA = SavedKeys::kStageText.str();
    static inline const std::string INDEX_WEAPON_DATA = SavedKeys::kWeapon.str();
    static inline const std::string HEALTH_VALUE_DATA = SavedKeys::kHealth.str();
    static inline const std::string AMOUNT_DIAMOND_DATA = SavedKeys::kDiamonds.str();
    static inline const std::string COUNT_LEVEL_DATA = SavedKeys::kCountLevel.str();
    static inline const std::string COUNT_ENEMY_DEAD_DATA = SavedKeys::kEnemiesKilled.str();
    static inline const std::string SHOW_POPUP_RATING_DATA = SavedKeys::kRatingShown.str();
    static inline const std::string COUNT_LEVEL_CHANGE_COLOR_DATA = SavedKeys::kCountLevelColor.str();

    // Map index: the N of the next map "Level/Stage " + N.
    static void SetStage(int _index);
    static int GetStage();

    // AddMoney, AddDiamonds and AddToStageNumber add to the stored value.
    static void AddMoney(int count);
    static int GetTotalMoney();
    static void RemoveMoney(int count);

    static void AddDiamonds(int diamond);
    static int GetDiamonds();
    static void RemoveDiamonds(int diamond);

    static void SetValueHealth(float _value);
    static float GetCurrentValueHealth();

    static void SetIndexWeapon(int index);
    static int GetIndexWeapon();
    static void UnlockWeapon(int index);
    static bool IsUnlockWeapon(int index);

    static void SetCountEnemyDead(int count);
    static int GetTotalEnemyDead();
    static void ResetTotalEnemyDead();

    static void SetShowPopupRating(int count);
    static int GetShowPopupRating();

    static void SetLevelMarker(int _index);
    static int GetLevelMarker();

    static void AddToStageNumber(int _index);
    static int GetStageNumber();
    static void ResetStageNumber();

    static void SetCountLevel(int count);
    static int GetCountLevel();

    static void SetColorCounter(int _index);
    static int GetColorCounter();

    static void SetBool(const std::string& key, bool state);
    static bool GetBool(const std::string& key);

    // minimum + (maximum - minimum) * a draw in [0, 1).
    static double GetRandomNumber(double minimum, double maximum);
    static float GetRandomNumber(float minimum, float maximum);
    // An integer in [min, max) other than the previous result, when the range holds one.
    static int GenerateRandomNumber(int min, int max);

    // Fisher-Yates from the end.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = gm::Random::Range(0, n);
            n--;
            std::swap(list[k], list[n]);
        }
    }

    // 1999 -> "1K", 2500000 -> "2M"; below 1000 (and every negative amount) in full.
    static std::string ConvertMoneyToString(int64_t money);
};

} // namespace gunman
