#pragma once
// Device identity (filled in by the device layer, partly asynchronously), the store page and the
// app-open advert.
#include <functional>
#include <string>

#include "base/SavedKeys.h"
#include "engine/core/Component.h"
#include "sdk/PersistentInstance.h"

namespace gunman {

class GameHelper : public gm::Component, public PersistentInstance<GameHelper> {
public:
    static inline const std::string KEY_COUNT_OPEN = "count_open_show_ads_open";
    static inline const std::string KEY_CF_COUNT_OPEN = SavedKeys::kOpenAdLaunches.str();
    static inline const std::string KEY_CF_OPEN_LEVEL = SavedKeys::kOpenAdLevel.str();
    static inline const std::string KEY_CF_OPEN_TYPE = SavedKeys::kOpenAdType.str();
    static inline const std::string KEY_PLAY_LEVEL = "play_level";

    int gameid = 0;
    std::string deviceid;
    std::string countryCode;
    std::string languageCode;
    // Empty until the device layer delivers it.
    std::string AdsIdentify;
    // The app-open advert kind when "cf_open_ad_type" is not stored: 0 is the device's own app-open
    // advert, anything else an interstitial. A desktop has no app-open advert of its own.
    int openAdType = 1;

    void Awake() override;
    void Start() override;
    // The device layer has answered both the country and the advertising id (either may be empty).
    bool IdentityKnown() const { return countryKnown_ && adsIdKnown_; }

    // Shows an app-open advert once enough launches and levels are behind the player.
    void showAppOpenAd();
    // Opens the store page of the settings' package.
    void rate();

    // Reporting the install to the game's server is the server client's business: the application
    // plugs the check in at start-up (app/ServiceWiring.h). Without one, the identity step reports nothing.
    static void SetInstallCheck(std::function<void()> check);
    // The localised text store is the interface's (ui/LanguageTexts): the application plugs its reload
    // in at start-up (app/ServiceWiring.h); it runs when the helper starts and again when the country arrives.
    static void SetTextStore(std::function<void()> reload);

private:
    bool countryKnown_ = false;
    bool adsIdKnown_ = false;
    void onCountryCode(const std::string& code);
    void onAdsIdentify(const std::string& id);
    void checkInstall();
    static void reloadTexts();
};

} // namespace gunman
