#pragma once
// The attribution service: started once, it sends the facade's two attribution events with the
// advert counters as partner parameters. The events go to the run's analytics sink.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/MyAdjustEvent.h"
#include "sdk/PersistentInstance.h"

namespace gunman {

class AdjustHelper : public gm::Component, public PersistentInstance<AdjustHelper> {
public:
    static inline const std::string KEY_GCM_ID = "get_gcm_id";

    bool eventBuffering = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    std::string appTokenAndroid = "app-token";
    std::string appTokeniOS = "app-token";
    int logLevel = 3;  // info; 7 suppresses everything
    int environment = 0;
    std::vector<MyAdjustEvent> listEvent{{"Show_ads", "", ""}, {"Watch_ads", "", ""}};
    bool isInit = false;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void Describe(gm::Fields& f) override;

    // Sends the event at place nameEvent of listEvent; before the service has started it is dropped,
    // and a place the list does not have is logged and dropped.
    static void LogEvent(int nameEvent, const std::vector<std::pair<std::string, std::string>>& dicparam);

private:
    void StartService();
};

} // namespace gunman
