#pragma once
// The game's one door to adverts. It decides whether an advert may be loaded or shown and hands the
// request to the advert networks behind it, passing their states to the caller's callback.
//
// No advert network is configured yet: every load gives its callback AD_LOAD_FAIL, showFull returns
// false, showGift returns -2 and banners are only logged.
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "sdk/AD_State.h"
#include "sdk/PersistentInstance.h"

namespace qelta::sdk {

class AdsHelper : public gm::Component, public PersistentInstance<AdsHelper> {
public:
    // The facade's own level preference; nothing in the game writes it.
    static inline const std::string KEY_PLAY_LEVEL = "play_level";

    void Awake() override;
    void Start() override;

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

private:
    gm::Routine PreloadAfterStart();

    // The networks behind the facade.
    void loadFull(bool isSplash, const AdCallBack& cb);
    void loadGift(const AdCallBack& cb);
    bool showFullOnNetworks(bool isSplash);
    bool showGiftOnNetworks();

    // The callbacks of the show in progress; a new show replaces them.
    AdCallBack cbFull_;
    AdCallBack cbGift_;
};

} // namespace qelta::sdk
