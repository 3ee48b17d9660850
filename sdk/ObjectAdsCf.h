#pragma once
// The advert pacing as the preference store holds it (the remote configuration step writes it). Read
// afresh at every use, like every saved value.
#include <string>
#include <vector>

namespace qelta::sdk {

// Levels startlevel..endLevel need deltal4Show interstitial requests for one show.
struct IntervalLevelShowfull {
    int startlevel = 0;
    int endLevel = 0;
    int deltal4Show = 0;
};

struct ObjectAdsCf {
    static inline const std::string KEY_FULL_TOTAL = "cf_fullTotalOfday";
    static inline const std::string KEY_FULL_LEVEL_START = "cf_fullLevelStart";
    static inline const std::string KEY_FULL_DELTATIME = "cf_fullDeltatime";
    static inline const std::string KEY_FULL_NUMOVER = "cf_fulldefaultnumover";
    static inline const std::string KEY_FULL_BANDS = "cf_fullNumover";
    static inline const std::string KEY_GIFT_TOTAL = "cf_giftTotalOfday";
    static inline const std::string KEY_GIFT_DELTATIME = "cf_giftDeltatime";
    // Which networks, by their place in the facade's list, are tried for each kind: "0,1,2".
    static inline const std::string KEY_STEP_BANNER = "cf_step_banner";
    static inline const std::string KEY_STEP_FULL = "cf_step_full";
    static inline const std::string KEY_STEP_GIFT = "cf_step_gift";

    int fullTotalOfday = 200;
    int fullLevelStart = 3;
    int fullDeltatime = 30000;  // ms
    int fullDefaultNumover = 2;
    std::vector<IntervalLevelShowfull> listIntervalShow;
    int giftTotalOfday = 200;
    int giftDeltatime = 30000;  // ms

    static ObjectAdsCf Load();
    // "1,5,3;6,9,2": bands apart by ";", each three whole numbers; a band that does not read or has
    // startlevel >= endLevel is dropped.
    static std::vector<IntervalLevelShowfull> ParseBands(const std::string& text);
    // "2,0": network places; empty or unreadable parts are skipped (logged).
    static std::vector<int> ParseSteps(const std::string& text);

    // The interstitial requests needed for one show at this level.
    int NeededRequests(int level) const;
};

} // namespace qelta::sdk
