#pragma once
// The game's one door to adverts. It decides whether an advert may be loaded or shown (the run's
// interstitial request count, the level bands, the time between adverts and the daily quotas) and
// hands the request to the advert networks behind it in their configured order, rotating between
// them; their states reach the caller's callback unchanged.
//
// On a run without an advert network every load gives its callback AD_LOAD_FAIL, showFull returns
// false, showGift returns -2 and banners are only logged.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "sdk/AD_State.h"
#include "sdk/AdsBase.h"
#include "sdk/ObjectAdsCf.h"
#include "sdk/PersistentInstance.h"
#include "engine/routine/Behaviour.h"

namespace gunman {

class AdsHelper : public gm::Behaviour, public PersistentInstance<AdsHelper> {
public:
    // The facade's own level preference; nothing in the game writes it.
    static inline const std::string KEY_PLAY_LEVEL = "play_level";
    static inline const std::string KEY_FULL_LEFT = "mem_ads_count_showFull";
    static inline const std::string KEY_GIFT_LEFT = "mem_ads_count_showGift";
    static inline const std::string KEY_FULL_SHOWN = "count_full_4_point";
    static inline const std::string KEY_GIFT_SHOWN = "count_gift_4_point";
    // The local date (YYYY-MM-DD) the daily quotas were last reset on.
    static inline const std::string KEY_ADS_DAY = "mem_ads_day";

    // After an advert closes, preload the next of its kind.
    bool isReloadAfterClose = true;
    // Milliseconds on the clock the pacing is measured with (the unscaled frame clock), and today's
    // local date; tests set both.
    std::function<double()> nowMs;
    std::function<std::string()> today;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(gm::Fields& f) override;

    // Preloads a rewarded advert (the game passes no callback).
    void loadGift4ThisTurn(AdCallBack cb);
    // Preloads an interstitial; cb gets AD_LOAD_FAIL when it may not or cannot load.
    void loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
    // True when an interstitial is being shown (cb then gets its states); on false cb is never called.
    bool showFull(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
    // 0 showing (cb gets its states), -1 not allowed now, -2 none ready. On non-zero cb is never called.
    int showGift(AdCallBack cb);
    // Location 0 is the top of the screen, anything else the bottom.
    void showBanner(int type, int location);
    // A full-screen advert is on screen or asked for: from a show that started until its callback's
    // last state. No other full-screen advert is asked for meanwhile.
    bool advertOnScreen() const { return onScreen_; }

    // The advert configuration of each region, as the remote configuration sent it, in its order.
    void clearRegions();
    void addRegion(const std::string& code, const ObjectAdsCf& record);
    size_t regionCount() const { return regionTable_.size(); }
    // Stores the record of the device's country, else the record "default", and sets up the device's
    // app-open advert from it. Runs again when the country arrives after the table was filled.
    void configWithRegion();
    // The code of the record last stored ("" while none was).
    const std::string& chosenRegion() const { return chosenRegion_; }

    // An adapter joins the networks in the order adapters are made.
    void AddAdapter(AdsBase& adapter);
    std::vector<AdsBase*> adapters() const;
    int fullRequestCount() const { return countFullRequest_; }
    // The daily quotas, after the reset for a new date.
    int fullLeftToday();
    int giftLeftToday();
    // What the debug overlay shows.
    std::vector<std::string> describeState();

    static std::string LocalDate();

private:
    gm::Routine PreloadAfterStart();
    bool networkOn() const;
    void CheckDailyReset();
    // The adapters of one kind in the order to try them, starting at the rotation's place.
    std::vector<AdsBase*> Order(const std::string& stepKey, size_t rotation) const;
    void loadFull(bool isSplash, const AdCallBack& cb);
    void loadGift(const AdCallBack& cb);
    bool Since(double lastMs, int minMs) const;
    // The callback handed to the network for a show: it passes the states on and ends the show at
    // its last one.
    AdCallBack TrackShow(AdCallBack cb);

    std::vector<std::pair<std::string, ObjectAdsCf>> regionTable_;
    std::string chosenRegion_;
    std::vector<gm::Ref<AdsBase>> adapters_;
    int countFullRequest_ = 0;
    double lastFullMs_ = -1;
    double lastGiftMs_ = -1;
    size_t rotationFull_ = 0;
    size_t rotationGift_ = 0;
    // The callbacks of the show in progress; a new show replaces them.
    AdCallBack cbFull_;
    AdCallBack cbGift_;
    bool onScreen_ = false;
    // Counts shows, so that a late state of one never ends the next.
    long long show_ = 0;
};

} // namespace gunman
