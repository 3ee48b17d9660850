#pragma once
// The advert pacing as the preference store holds it (the remote configuration step writes it). Read
// afresh at every use, like every saved value.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/SavedKeys.h"

namespace gunman {

// Levels startlevel..endLevel need deltal4Show interstitial requests for one show.
struct IntervalLevelShowfull {
    int startlevel = 0;
    int endLevel = 0;
    int deltal4Show = 0;
};

struct ObjectAdsCf {
    static inline const std::string KEY_FULL_TOTAL = SavedKeys::kAdsFullTotal.str();
    static inline const std::string KEY_FULL_LEVEL_START = SavedKeys::kAdsFullLevelStart.str();
    static inline const std::string KEY_FULL_DELTATIME = SavedKeys::kAdsFullDeltatime.str();
    static inline const std::string KEY_FULL_NUMOVER = SavedKeys::kAdsFullNumover.str();
    static inline const std::string KEY_FULL_BANDS = SavedKeys::kAdsFullBands.str();
    static inline const std::string KEY_GIFT_TOTAL = SavedKeys::kAdsGiftTotal.str();
    static inline const std::string KEY_GIFT_DELTATIME = SavedKeys::kAdsGiftDeltatime.str();
    // Which networks, by their place in the facade's list, are tried for each kind: "0,1,2".
    static inline const std::string KEY_STEP_BANNER = SavedKeys::kAdsStepBanner.str();
    static inline const std::string KEY_STEP_FULL = SavedKeys::kAdsStepFull.str();
    static inline const std::string KEY_STEP_GIFT = SavedKeys::kAdsStepGift.str();
    static inline const std::string KEY_TYPE_FULL_START = SavedKeys::kAdsTypeFullStart.str();
    static inline const std::string KEY_WAIT_SPLASH = SavedKeys::kAdsWaitSplash.str();
    // The app-open keys a record also writes are GameHelper's (KEY_CF_OPEN_TYPE, KEY_CF_OPEN_LEVEL,
    // KEY_CF_COUNT_OPEN).

    int fullTotalOfday = 200;
    int fullLevelStart = 3;
    int fullDeltatime = 30000;  // ms
    int fullDefaultNumover = 2;
    std::vector<IntervalLevelShowfull> listIntervalShow;
    int giftTotalOfday = 200;
    int giftDeltatime = 30000;  // ms
    int typeBanner = 0;
    int typeFullStart = 0;
    int countWaitSplash = 0;
    // The stored form of the network orders, "cir:0,1#re:2" (empty: every network in list order).
    std::string stepBanner;
    std::string stepFull;
    std::string stepGift;
    // The app-open advert of a region record; a show-at of -1 leaves the device's advert as it is.
    std::optional<int> openAdType;
    int openAdShowAt = -1;
    int openAdShowFirstOpen = 0;
    int openAdDeltime = 30;
    std::optional<int> openAdLevelShow;
    std::optional<int> countOpenShowAdsOpen;

    // The stored configuration.
    static ObjectAdsCf Load();
    // The record of region `code`: `base` (the stored configuration) with the record's fields over it.
    // Throws std::runtime_error naming the field when a required field is missing or a text field is
    // not a text. A number that is not a whole number within its range (RemoteValueRanges) is
    // refused alone, logged, and keeps its value from `base`. Seconds become milliseconds.
    static ObjectAdsCf FromRegionRecord(std::string_view code, const nlohmann::ordered_json& record, ObjectAdsCf base);
    // Writes the record's values to their preference keys (the chosen region's record only).
    void Store() const;
    // "1,5,3;6,9,2": bands apart by ";", each three whole numbers; a band that does not read or has
    // startlevel >= endLevel is dropped.
    static std::vector<IntervalLevelShowfull> ParseBands(const std::string& text);
    // Network places, "2,0" or the stored "cir:2,0#re:1" (the circle first, then the others not in
    // it); empty or unreadable parts are skipped (logged).
    static std::vector<int> ParseSteps(const std::string& text);
    // "2,0" becomes "cir:2,0"; a text already in the stored form stays.
    static std::string StoredSteps(const std::string& text);
    static std::string FormatBands(const std::vector<IntervalLevelShowfull>& bands);

    // The interstitial requests needed for one show at this level.
    int NeededRequests(int level) const;
};

} // namespace gunman
