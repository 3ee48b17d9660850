/*
 * Checks the stored launch and level limits and whether an advert is already showing, then asks
 * AdsHelper for an interstitial; a failed check ends the call without one.
 */
#include "sdk/MyAdsHelperBridge.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "base/StageController.h"
#include "sdk/AdsHelper.h"
#include "sdk/GameHelper.h"

namespace gunman {

GM_REGISTER_COMPONENT(MyAdsHelperBridge)

void MyAdsHelperBridge::Awake() {
    if (!ClaimInstance(*this)) return;
    // Replaces whatever name the object had, since a lookup by the agreed name would otherwise
    // miss it.
    gameObject()->name = kObjectName;
}

void MyAdsHelperBridge::showOpenAds(const std::string& description) {
    gm::Log::Info("mysdk: call here=" + description);
    const int n = gm::PlayerPrefs::GetInt(GameHelper::KEY_CF_COUNT_OPEN, -1);
    const int launches = gm::PlayerPrefs::GetInt(GameHelper::KEY_COUNT_OPEN, 0);
    const int lv = gm::PlayerPrefs::GetInt(GameHelper::KEY_CF_OPEN_LEVEL, 3);
    const int passed = StageController::GetTotalLevelPass();
    gm::Log::Infof("mysdk: cfcountopenshow={}, countopenshow={}, cflv={}, lv={}", n, launches, lv, passed);
    // An unset launch limit reads as -1 and ends here. With limits of 3 launches and 5 levels,
    // launch 3 with 5 levels passed goes on; with 4 it does not.
    if (n <= 0 || launches < n || passed < lv) return;
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads) {
        gm::Log::Warning("AdsHelper == Null");
        return;
    }
    // Coming back to the foreground during an advert: that advert is the one to finish.
    if (ads->advertOnScreen()) {
        gm::Log::Info("mysdk: an advert is on screen; no app-open advert is asked for");
        return;
    }
    ads->showFull(true, 99, false, nullptr);
}

} // namespace gunman
