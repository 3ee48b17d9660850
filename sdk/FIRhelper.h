#pragma once
// Analytics events of the game. The events go to the run's analytics sink and to the engine's
// event tally; analytics is ready as soon as the helper exists.
#include <string>

#include "engine/core/Component.h"
#include "sdk/PersistentInstance.h"

namespace qelta::sdk {

class FIRhelper : public gm::Component, public PersistentInstance<FIRhelper> {
public:
    void Awake() override;

    // One event without parameters. Sent only while the helper exists and analytics is ready;
    // the log line is written either way.
    static void logEvent(const std::string& title);

    bool isAnalyticsReady() const { return analyticsReady_; }

private:
    bool analyticsReady_ = false;
};

} // namespace qelta::sdk
