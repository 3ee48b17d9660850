#include "sdk/FIRhelper.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/EventCounter.h"

namespace qelta::sdk {

GM_REGISTER_COMPONENT(FIRhelper)

void FIRhelper::Awake() {
    if (!ClaimInstance(*this)) return;
    analyticsReady_ = true;
}

void FIRhelper::logEvent(const std::string& title) {
    if (FIRhelper* helper = Instance(); helper && helper->analyticsReady_) {
        gm::AnalyticsSink::Default().Send(title);
        gm::EventCounter::Add(title);
    }
    gm::Log::Info("mysdk: fir log1 event=" + title);
}

} // namespace qelta::sdk
