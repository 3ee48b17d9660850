#pragma once
// One advert network behind the facade. The facade drives every network through these operations
// and tries them in its configured order; a network that cannot serve a request says so through the
// result or the callback.
#include <map>
#include <string>

#include "sdk/AD_State.h"
#include "engine/routine/Behaviour.h"

namespace gunman {

class AdsHelper;

// The state of one banner slot.
struct BannerType {
    bool isBNLoading = false;
    bool isBNloaded = false;
    bool isBNShow = false;
    bool isBNHide = false;
    bool isBNHasLoaded = false;
    int posBanner = 0;  // 0 top, otherwise bottom
    int typeSize = 0;
};

class AdsBase : public gm::Behaviour {
public:
    int toTryLoad = 2;
    int adsType = 0;

    std::string android_app_id, android_bn_id, android_native_id, android_splash_id, android_full_id, android_gift_id;
    std::string ios_app_id, ios_bn_id, ios_native_id, ios_splash_id, ios_full_id, ios_gift_id;
    std::string appId, bannerId, nativeId, splashId, fullId, giftId;
    bool isuse = true;

    int BNTryLoad = 0;
    std::map<int, BannerType> dicBanner;
    AdCallBack cbBanner;

    bool isNTLoading = false, isNTloaded = false;
    int NTTryLoad = 0;
    AdCallBack cbNative;

    bool isFullLoading = false, isFullLoaded = false, isOpenAdsLoaded = false;
    int FullTryLoad = 0;
    bool isSplash = false, fullOpenAdsLoad = false, fullOpenAdsShow = false;
    AdCallBack cbFullLoad, cbFullShow;

    bool isGiftLoading = false, isGiftLoaded = false;
    int GiftTryLoad = 0;
    bool isRewardCom = false;
    AdCallBack cbGiftLoad, cbGiftShow;

    void Awake() override;
    void Describe(gm::Fields& f) override;

    virtual std::string getname() const = 0;
    virtual void tryLoadBanner(int type) = 0;
    virtual void loadBanner(int type, AdCallBack cb) = 0;
    virtual bool showBanner(int type, int pos, AdCallBack cb) = 0;
    // A banner in a given rectangle (x, y, width, height in screen units). No network here places
    // one: the callback hears that it failed.
    virtual bool showBannerCustom(int type, const std::string& poscustom, AdCallBack cb);
    virtual void hideBanner(int type) = 0;
    virtual void destroyBanner(int type) = 0;
    // Native adverts: no network here has them. Loading and showing one fails.
    virtual void tryLoadNative() {}
    virtual void loadNative(AdCallBack cb);
    virtual bool showNative(int pos, AdCallBack cb);
    virtual void hideNative() {}
    virtual void tryLoadFull(bool isOpenAds) = 0;
    virtual void loadFull(bool isOpenAds, AdCallBack cb) = 0;
    virtual bool showFull(bool isOpenAds, AdCallBack cb) = 0;
    virtual void tryloadGift() = 0;
    virtual void loadGift(AdCallBack cb) = 0;
    virtual bool showGift(AdCallBack cb) = 0;
    virtual void InitAds() = 0;
    virtual bool getFullLoaded(bool isOpenads) = 0;
    virtual bool getGiftLoaded() = 0;

    // What the overlay shows of this network.
    virtual std::string describeState() const;

protected:
    // After an interstitial or rewarded advert has closed: the facade may preload the next one.
    void onFullClose();
    void onGiftClose();
    // Gives a callback one state and clears it, so that it is told once.
    static void GiveOnce(AdCallBack& cb, AD_State state);
    void Log(const std::string& text) const;
};

} // namespace gunman
