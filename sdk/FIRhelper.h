#pragma once
// Analytics events of the game and the remote configuration. The events go to the run's analytics
// sink and to the engine's event tally; analytics is ready as soon as the helper exists. At its
// creation the helper fetches the remote configuration once (never again in the run) and, when the
// fetch succeeds, stores its values through the remote configuration step. With an analytics service
// in the settings it also keeps the events of analytics.jsonl flowing to it.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/RemoteConfig.h"
#include "sdk/PersistentInstance.h"
#include "sdk/PromoGameOb.h"

namespace gunman {

class FIRhelper : public gm::Component, public PersistentInstance<FIRhelper> {
public:
    // What became of this run's fetch, for the run report.
    struct RemoteConfigState {
        // "off" (no address), "pending", "ok", "throttled" or "failed".
        std::string status = "off";
        std::string error;
        int keys = 0;
    };

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // One event without parameters. Sent only while the helper exists and analytics is ready;
    // the log line is written either way.
    static void logEvent(const std::string& title);

    bool isAnalyticsReady() const { return analyticsReady_; }
    static const RemoteConfigState& remoteConfigState();

    static inline const std::string KEY_PROMO_CLICK = "mem_game_promo_click";
    // The game to promote now: the one "mem_game_will_promo" names, else the list's first; none
    // without a usable list.
    std::optional<PromoGameOb> getGamePromo();
    // The player tapped the promotion: the click's time is kept, "click_game_promo" sent, the game's
    // store page opened (its https link, else the store page of its package) and the next game of the
    // list becomes the one to promote.
    void onClickPromoGame();

private:
    void FetchRemoteConfig();
    void StartUpload();
    static void OnFetched(const gm::RemoteConfig::Result& result);

    bool analyticsReady_ = false;
    std::optional<PromoGameOb> promoShown_;
};

} // namespace gunman
