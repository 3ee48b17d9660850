#pragma once
// Where the device layer asks for an app-open advert when the application comes back to the
// foreground. The device layer finds it by its object's name, "MyAdsHelperBridge".
#include <string>

#include "engine/core/Component.h"
#include "sdk/PersistentInstance.h"

namespace gunman {

class MyAdsHelperBridge : public gm::Component, public PersistentInstance<MyAdsHelperBridge> {
public:
    static inline const std::string kObjectName = "MyAdsHelperBridge";

    void Awake() override;

    // Shows an interstitial in place of an app-open advert once enough launches and levels are
    // behind the player; `description` says why the device layer asks.
    void showOpenAds(const std::string& description);
};

} // namespace gunman
