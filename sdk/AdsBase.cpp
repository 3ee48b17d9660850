/*
 * Holds what the advert networks share: their ids, load flags and stored callbacks, and default
 * answers for requests a network does not serve. Awake picks the Android ids as the active ones,
 * resets banner slots 0 and 1 and joins the facade. Derived networks do the loading and showing;
 * they answer stored callbacks through GiveOnce and can report a closed advert through the two
 * close methods, which may ask the facade to load again.
 */
#include "sdk/AdsBase.h"

#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "sdk/AdsHelper.h"

namespace gunman {

void AdsBase::Awake() {
    appId = android_app_id;
    bannerId = android_bn_id;
    nativeId = android_native_id;
    splashId = android_splash_id;
    fullId = android_full_id;
    giftId = android_gift_id;
    dicBanner[0] = BannerType{};
    dicBanner[1] = BannerType{};
    // The facade appends adapters as they arrive, so the order in which networks wake decides
    // their order there. A network that wakes while there is no helper instance is not added.
    if (AdsHelper* helper = AdsHelper::Instance()) helper->AddAdapter(*this);
}

void AdsBase::Describe(gm::Fields& f) {
    f.Field("toTryLoad", toTryLoad).Field("adsType", adsType).Field("isuse", isuse);
    f.Field("android_app_id", android_app_id).Field("android_bn_id", android_bn_id);
    f.Field("android_native_id", android_native_id).Field("android_splash_id", android_splash_id);
    f.Field("android_full_id", android_full_id).Field("android_gift_id", android_gift_id);
    f.Field("ios_app_id", ios_app_id).Field("ios_bn_id", ios_bn_id).Field("ios_native_id", ios_native_id);
    f.Field("ios_splash_id", ios_splash_id).Field("ios_full_id", ios_full_id).Field("ios_gift_id", ios_gift_id);
}

std::string AdsBase::describeState() const {
    // Loading wins over loaded: with both flags set the text is "loading".
    auto flag = [](bool loading, bool loaded) { return loading ? "loading" : loaded ? "loaded" : "-"; };
    // A lookup with find leaves the map as it is, so a missing slot 0 reads as "-" and is not
    // created.
    const auto it = dicBanner.find(0);
    const bool bnLoading = it != dicBanner.end() && it->second.isBNLoading;
    const bool bnLoaded = it != dicBanner.end() && it->second.isBNloaded;
    return fmt::format("banner {} | full {} (try {}) | gift {} (try {})", flag(bnLoading, bnLoaded),
                       flag(isFullLoading, isFullLoaded), FullTryLoad, flag(isGiftLoading, isGiftLoaded), GiftTryLoad);
}

void AdsBase::onFullClose() {
    if (AdsHelper* helper = AdsHelper::Instance(); helper && helper->isReloadAfterClose)
        helper->loadFull4ThisTurn(false, 100, false, nullptr);
}

void AdsBase::onGiftClose() {
    if (AdsHelper* helper = AdsHelper::Instance(); helper && helper->isReloadAfterClose) helper->loadGift4ThisTurn(nullptr);
}

void AdsBase::GiveOnce(AdCallBack& cb, AD_State state) {
    if (!cb) return;
    // The field is emptied before the call, so a callback that starts another load and stores a
    // new callback in the same field does not have it wiped afterwards.
    AdCallBack once = std::move(cb);
    cb = nullptr;
    once(state);
}

void AdsBase::Log(const std::string& text) const { gm::Log::Info(getname() + " " + text); }

bool AdsBase::showBannerCustom(int, const std::string&, AdCallBack cb) {
    if (cb) cb(AD_State::AD_LOAD_FAIL);
    return false;
}

void AdsBase::loadNative(AdCallBack cb) {
    if (cb) cb(AD_State::AD_LOAD_FAIL);
}

bool AdsBase::showNative(int, AdCallBack cb) {
    if (cb) cb(AD_State::AD_LOAD_FAIL);
    return false;
}

} // namespace gunman
