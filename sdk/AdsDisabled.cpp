/*
 * Answers advert requests with failure, without contacting a network. A load stores its callback
 * and goes through the matching try method, which logs the network's text and gives the callback
 * AD_LOAD_FAIL before the load returns. AdsAdmod and AdsStart supply the texts and decide whether
 * native loads are answered.
 */
#include "sdk/AdsDisabled.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace gunman {

GM_REGISTER_COMPONENT(AdsAdmod)
GM_REGISTER_COMPONENT(AdsStart)

std::string AdsAdmod::bannerOff() const { return "admode" + std::to_string(adsType) + " tryLoadBanner not enable"; }
std::string AdsAdmod::fullOff() const { return "admode" + std::to_string(adsType) + " tryLoadBanner not enable"; }
std::string AdsAdmod::giftOff() const { return "admode" + std::to_string(adsType) + " tryloadGift not enable"; }

void AdsDisabled::tryLoadBanner(int) {
    gm::Log::Info(bannerOff());
    GiveOnce(cbBanner, AD_State::AD_LOAD_FAIL);
}

void AdsDisabled::loadBanner(int type, AdCallBack cb) {
    // Stored first, because tryLoadBanner answers whatever is in cbBanner; the other loads follow
    // the same order.
    cbBanner = std::move(cb);
    tryLoadBanner(type);
}

bool AdsDisabled::showBanner(int, int, AdCallBack cb) {
    dicBanner[0].isBNShow = true;
    if (cb) cb(AD_State::AD_LOAD_FAIL);
    return false;
}

void AdsDisabled::loadNative(AdCallBack cb) {
    // AdsAdmod returns false, so its caller's callback hears nothing; AdsStart returns true and
    // the base class reports the failure.
    if (answersNative()) AdsBase::loadNative(std::move(cb));
}

void AdsDisabled::tryLoadFull(bool) {
    gm::Log::Info(fullOff());
    GiveOnce(cbFullLoad, AD_State::AD_LOAD_FAIL);
}

void AdsDisabled::loadFull(bool isOpenAds, AdCallBack cb) {
    cbFullLoad = std::move(cb);
    tryLoadFull(isOpenAds);
}

// The callback is dropped uncalled and the false result is the whole answer; it makes the facade
// try the next network.
bool AdsDisabled::showFull(bool, AdCallBack) {
    cbFullShow = nullptr;
    return false;
}

void AdsDisabled::tryloadGift() {
    gm::Log::Info(giftOff());
    GiveOnce(cbGiftLoad, AD_State::AD_LOAD_FAIL);
}

void AdsDisabled::loadGift(AdCallBack cb) {
    cbGiftLoad = std::move(cb);
    tryloadGift();
}

bool AdsDisabled::showGift(AdCallBack) {
    cbGiftShow = nullptr;
    return false;
}

} // namespace gunman
