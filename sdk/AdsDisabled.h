#pragma once
// A network this game carries but does not use: every load fails at once and nothing is ever shown.
// AdsAdmod and AdsStart differ only in their names and log texts.
#include "sdk/AdsBase.h"

namespace gunman {

class AdsDisabled : public AdsBase {
public:
    void tryLoadBanner(int type) override;
    void loadBanner(int type, AdCallBack cb) override;
    bool showBanner(int type, int pos, AdCallBack cb) override;
    void hideBanner(int) override { dicBanner[0].isBNShow = false; }
    void destroyBanner(int) override {}
    void loadNative(AdCallBack cb) override;
    void tryLoadFull(bool isOpenAds) override;
    void loadFull(bool isOpenAds, AdCallBack cb) override;
    bool showFull(bool isOpenAds, AdCallBack cb) override;
    void tryloadGift() override;
    void loadGift(AdCallBack cb) override;
    bool showGift(AdCallBack cb) override;
    void InitAds() override {}
    bool getFullLoaded(bool) override { return false; }
    bool getGiftLoaded() override { return false; }

protected:
    virtual std::string bannerOff() const = 0;
    virtual std::string fullOff() const = 0;
    virtual std::string giftOff() const = 0;
    // Whether native loading answers a callback (it fails) or does nothing.
    virtual bool answersNative() const = 0;
};

// The second network.
class AdsAdmod : public AdsDisabled {
public:
    std::string getname() const override { return "adsmob"; }

protected:
    std::string bannerOff() const override;
    std::string fullOff() const override;
    std::string giftOff() const override;
    bool answersNative() const override { return false; }
};

// The third network.
class AdsStart : public AdsDisabled {
public:
    std::string getname() const override { return "start"; }

protected:
    std::string bannerOff() const override { return "start RequestBanner not enable"; }
    std::string fullOff() const override { return "start tryLoadFull not enable"; }
    std::string giftOff() const override { return "start tryloadGift not enbale"; }
    bool answersNative() const override { return true; }
};

} // namespace gunman
