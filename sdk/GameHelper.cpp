/*
 * Counts the launch, collects what the device layer knows about the device, and decides when an
 * app-open advert may be asked for. Awake fills the fields known at once and starts two requests;
 * each answer arrives in a callback that sets its own flag, and IdentityKnown holds once both are
 * in. The install check and the text reload are plugged in from outside as functions, and a call
 * made while a hook is unset does nothing, so they have to be set before the component wakes.
 */
#include "sdk/GameHelper.h"

#include "engine/core/Saturate.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/LoggedId.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "base/StageController.h"
#include "sdk/AdsHelper.h"

namespace gunman {

GM_REGISTER_COMPONENT(GameHelper)

void GameHelper::Awake() {
    // A helper whose claim is refused stops here, so it neither adds a launch nor sends the
    // requests.
    if (!ClaimInstance(*this)) return;
    gm::DeviceLayer& device = gm::DeviceLayer::Current();
    gameid = gm::Settings::Current().gameid;
    deviceid = device.DeviceId();
    languageCode = device.LanguageCode();
    // At the largest int the count stays put; wrapping to a negative number would put it below the
    // threshold in showAppOpenAd again.
    gm::PlayerPrefs::SetInt(KEY_COUNT_OPEN, gm::SaturatedAdd(gm::PlayerPrefs::GetInt(KEY_COUNT_OPEN, 0), 1));
    reloadTexts();

    // The answers may come after this component is gone; Get then gives null and the answer is
    // dropped.
    gm::Ref<GameHelper> self(this);
    device.RequestCountryCode([self](const std::string& code) {
        if (GameHelper* helper = self.Get()) helper->onCountryCode(code);
    });
    device.RequestAdvertisingId([self](const std::string& id) {
        if (GameHelper* helper = self.Get()) helper->onAdsIdentify(id);
    });
}

void GameHelper::Start() {
    // Does not wait for the advertising id; onAdsIdentify runs the check again, so the plugged-in
    // function must bear being called more than once.
    if (IsInstance(*this)) checkInstall();
}

void GameHelper::onCountryCode(const std::string& code) {
    countryCode = code;
    countryKnown_ = true;
    gm::Log::Info("mysdk: country code=" + code);
    // The remote configuration may have come first and picked "default" for want of a country.
    if (AdsHelper* ads = AdsHelper::Instance(); ads && ads->regionCount() > 0) ads->configWithRegion();
    reloadTexts();
}

void GameHelper::onAdsIdentify(const std::string& id) {
    AdsIdentify = id;
    adsIdKnown_ = true;
    gm::Log::Info("mysdk: ads identify=" + gm::LoggedId(id));
    checkInstall();
}

namespace {
std::function<void()>& InstallCheck() {
    static std::function<void()> check;
    return check;
}
} // namespace

void GameHelper::SetInstallCheck(std::function<void()> check) { InstallCheck() = std::move(check); }

namespace {
std::function<void()>& TextStore() {
    static std::function<void()> reload;
    return reload;
}
} // namespace

void GameHelper::SetTextStore(std::function<void()> reload) { TextStore() = std::move(reload); }

void GameHelper::reloadTexts() {
    if (TextStore()) TextStore()();
}

void GameHelper::checkInstall() {
    if (InstallCheck()) InstallCheck()();
}

void GameHelper::showAppOpenAd() {
    const int n = gm::PlayerPrefs::GetInt(KEY_CF_COUNT_OPEN, -1);
    const int launches = gm::PlayerPrefs::GetInt(KEY_COUNT_OPEN, 0);
    const int lv = gm::PlayerPrefs::GetInt(KEY_CF_OPEN_LEVEL, 3);
    gm::Log::Infof("mysdk: cfcountopenshow={}, countopenshow={}, cflv={}, lv={}", n, launches, lv,
                   gm::PlayerPrefs::GetInt(KEY_PLAY_LEVEL, 1));
    // An unset launch threshold reads as -1 and ends here. With a threshold of 3, launches 1 and 2
    // stop and the 3rd goes on to the level test.
    if (n < 1 || launches < n || StageController::GetTotalLevelPass() < lv) return;
    // A stored kind wins over the openAdType field, which is just the fallback.
    if (gm::PlayerPrefs::GetInt(KEY_CF_OPEN_TYPE, openAdType) == 0) {
        gm::Log::Info("mysdk: this device has no app-open advert of its own");
        return;
    }
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads) {
        gm::Log::Warning("AdsHelper == Null");
    } else if (ads->advertOnScreen()) {
        gm::Log::Info("mysdk: an advert is on screen; no app-open advert is asked for");
    } else {
        ads->showFull(true, 99, false, nullptr);
    }
}

void GameHelper::rate() {
    const std::string& package = gm::Settings::Current().packageName;
    gm::Log::Info("mysdk: rate package=" + package);
    gm::DeviceLayer::Current().OpenStorePage(package);
}

} // namespace gunman
