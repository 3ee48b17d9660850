#pragma once
// The facade on a simulated advert network: the "Loading" scene's advert objects (the facade, its
// three networks, the attribution helper), with each frame stepping the network's clock before the
// scene, as the game loop does. Pacing clock and date are the test's.
#include <string>
#include <vector>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/EventCounter.h"
#include "engine/platform/PlatformTestUtil.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "sdk/AdjustHelper.h"
#include "sdk/AdsDisabled.h"
#include "sdk/AdsHelper.h"
#include "sdk/AdsIron.h"
#include "sdk/FIRhelper.h"
#include "sdk/FacadeTestFixture.h"

using namespace gunman;

// A network that starts and loads quickly and fills every request.
inline gm::AdNetworkSettings FastAdNetwork() {
    gm::AdNetworkSettings s;
    s.initDelayMs = 100;
    s.latencyMinMs = s.latencyMaxMs = 200;
    s.fill = {1, 1, 1};
    return s;
}

class AdvertTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        gm::EventCounter::Reset();
        gm::AnalyticsSink::SetDefaultPath(analytics_);
    }
    void TearDown() override {
        FacadeTest::TearDown();
        gm::SimulatedAdNetwork::Uninstall();
        gm::AnalyticsSink::SetDefaultPath("");
    }

    // The analytics file's lines with this event name.
    std::vector<nlohmann::ordered_json> Lines(const std::string& event) const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(analytics_);
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::ordered_json::parse(line); j["event"] == event) out.push_back(j);
        return out;
    }

    static gm::AdNetworkSettings Settings() { return FastAdNetwork(); }

    // Builds the advert objects on a network with these settings; the facade's clock and date are
    // the test's `now` (ms) and `date`.
    void Build(const gm::AdNetworkSettings& s = Settings()) {
        gm::SimulatedAdNetwork::Install(s, 3, /*headless=*/true);
        Create<FIRhelper>("FIRhelper");
        Create<AdjustHelper>("AdjustHelper");
        gm::GameObject* root = scene_->CreateObject("AdsHelper");
        ads_ = root->AddComponent<AdsHelper>();
        ads_->nowMs = [this] { return now; };
        ads_->today = [this] { return date; };
        iron_ = scene_->CreateObject("AdsIron", &root->transform())->AddComponent<AdsIron>();
        iron_->adsType = 1;
        scene_->CreateObject("AdsAdmod", &root->transform())->AddComponent<AdsAdmod>()->adsType = 2;
        scene_->CreateObject("AdsStart", &root->transform())->AddComponent<AdsStart>()->adsType = 3;
        Frames(90);  // started, the preload a second in, a rewarded advert loaded
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (auto* network = gm::SimulatedAdNetwork::Installed()) network->Advance(1.0 / 60);
            Tick();
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    AdCallBack Recorder() {
        return [this](AD_State s) { states.push_back(s); };
    }
    static int Sent(const char* event) { return gm::EventCounter::Count(event); }

    gm::test::TempDir tmp_;
    std::string analytics_ = tmp_.File("analytics.jsonl");
    double now = 100000;
    std::string date = "2026-12-24";
    AdsHelper* ads_ = nullptr;
    AdsIron* iron_ = nullptr;
    std::vector<AD_State> states;
};
