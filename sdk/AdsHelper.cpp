#include "sdk/AdsHelper.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace qelta::sdk {

GM_REGISTER_COMPONENT(AdsHelper)

void AdsHelper::Awake() { ClaimInstance(*this); }

void AdsHelper::Start() {
    if (!IsInstance(*this)) return;
    StartCoroutine(PreloadAfterStart());
}

gm::Routine AdsHelper::PreloadAfterStart() {
    gm::WaitForSeconds wait{1.0f};
    co_await wait;
    loadFull4ThisTurn(false, gm::PlayerPrefs::GetInt(KEY_PLAY_LEVEL, 1), false, nullptr);
    loadGift4ThisTurn(nullptr);
}

void AdsHelper::loadGift4ThisTurn(AdCallBack cb) { loadGift(cb); }

void AdsHelper::loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
    loadFull(isSplash, cb);
}

bool AdsHelper::showFull(bool isSplash, int level, bool ischecknumover, AdCallBack cb) {
    gm::Log::Infof("ads helper showFull issplash={}, lv={}", isSplash, level);
    cbFull_ = std::move(cb);
    if (showFullOnNetworks(isSplash)) return true;
    cbFull_ = nullptr;
    loadFull(isSplash, nullptr);
    return false;
}

int AdsHelper::showGift(AdCallBack cb) {
    cbGift_ = std::move(cb);
    if (showGiftOnNetworks()) return 0;
    cbGift_ = nullptr;
    loadGift(nullptr);
    return -2;
}

void AdsHelper::showBanner(int type, int location) {
    gm::Log::Infof("ads helper showBanner type={}, location={} ({}); no advert network", type, location,
                   location == 0 ? "top" : "bottom");
}

void AdsHelper::loadFull(bool isSplash, const AdCallBack& cb) {
    if (cb) cb(AD_State::AD_LOAD_FAIL);
}

void AdsHelper::loadGift(const AdCallBack& cb) {
    if (cb) cb(AD_State::AD_LOAD_FAIL);
}

bool AdsHelper::showFullOnNetworks(bool isSplash) { return false; }

bool AdsHelper::showGiftOnNetworks() { return false; }

} // namespace qelta::sdk
