#pragma once
// Turns a fetched remote configuration into stored preferences and the facade's records: the advert
// records of each region, the promotion list, the update prompt and the difficulty and money values.
// Each of those families is read on its own, so a bad value in one costs only that one ("mysdk: ex="
// and the reason); whatever the remote side leaves out keeps its stored value.
#include <string>
#include <string_view>

#include "base/SavedKeys.h"
#include "engine/platform/RemoteConfig.h"

namespace gunman {

class RemoteConfigStep {
public:
    static inline const std::string KEY_REGIONS = "ads_region_android";
    static inline const std::string KEY_PROMO_REMOTE = "cf_my_game_promo_android";
    static inline const std::string KEY_UPDATE_REMOTE = "cf_game_update_android";
    static inline const std::string KEY_PROMO = SavedKeys::kPromoList.str();
    static inline const std::string KEY_PROMO_NEXT = SavedKeys::kPromoNext.str();

    // Main thread, after a successful fetch.
    static void Run(const gm::RemoteConfig::Values& values);

private:
    static void Regions(const std::string& text);
    static void Promotion(const std::string& text);
    static void Update(const std::string& text);
};

} // namespace gunman
