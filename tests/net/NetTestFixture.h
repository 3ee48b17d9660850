#pragma once
// A real game web service on loopback for the server-call tests: it records every request as it
// arrived (raw target, body, content type) and answers from a script. The fixture also builds the
// persistent objects the calls rely on (ApiManager, the SDK facade's identity) in a fresh scene,
// with a fresh in-memory preference store.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "net/ApiManager.h"
#include "sdk/GameHelper.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/PumpUntil.h"

using namespace gunman;

struct SeenRequest {
    std::string method;
    std::string target;  // path and query exactly as sent
    std::string body;
    std::string contentType;
    std::string Param(const std::string& key) const {
        gm::test::ServedRequest request;
        request.target = target;
        return request.Param(key);
    }
};

struct CannedReply {
    CannedReply(int status = 200, std::string body = R"({"message":"ok","status":1})", std::string location = "")
        : status(status), body(std::move(body)), location(std::move(location)) {}
    int status;
    std::string body;
    std::string location;  // sent as the Location header when set
};

class NetTest : public gm::test::EngineTest {
protected:
    void SetUp() override {
        gm::Scene::SetActive(&scene_);
        auto serve = [this](const gm::test::ServedRequest& req, gm::test::ServedReply& res) { Serve(req, res); };
        server_.Get(".*", serve);
        server_.Post(".*", serve);
        ASSERT_TRUE(server_.Start());

        // The facade learns its identity asynchronously and checks the install when it does; let
        // that settle while offline, so the tests decide every request and every identity value.
        scene_.CreateObject("ApiManager")->AddComponent<ApiManager>();
        helper_ = scene_.CreateObject("GameHelper")->AddComponent<GameHelper>();
        ASSERT_TRUE(TickUntil([this] {
            return log_.Contains("mysdk: country code=") && log_.Contains("mysdk: ads identify=");
        }));
        log_.Clear();

        gm::Settings settings;
        settings.baseAppUrl = Url("/");
        settings.installTrackingUrl = Url("/track/");
        settings.packageName = "com.example.gunman";
        gm::Settings::SetCurrent(settings);
        SetIdentity(7, "dev42", "VN", "ads-0001");
    }

    void TearDown() override {
        server_.Stop();
    }

    void SetIdentity(int gameid, std::string deviceid, std::string country, std::string adsId) {
        helper_->gameid = gameid;
        helper_->deviceid = std::move(deviceid);
        helper_->countryCode = std::move(country);
        helper_->AdsIdentify = std::move(adsId);
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    // Answers in order; the last one repeats.
    void Script(std::vector<CannedReply> replies) {
        std::lock_guard lock(mutex_);
        script_.assign(replies.begin(), replies.end());
    }

    std::vector<SeenRequest> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // Steps frames, as the game loop would, until done() or the deadline.
    bool TickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return gm::test::TickUntil(scene_, done, limit);
    }

    // Waits until the log holds `count` lines containing text.
    bool TickUntilLogged(const std::string& text, int count = 1) {
        return TickUntil([&] { return log_.CountContaining(text) >= count; });
    }

    gm::Scene scene_{"Game"};
    gm::test::LogCapture log_;
    GameHelper* helper_ = nullptr;

private:
    void Serve(const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.target, req.body, req.Header("Content-Type")});
        CannedReply reply = script_.empty() ? CannedReply{} : script_.front();
        if (script_.size() > 1) script_.pop_front();
        res.status = reply.status;
        res.Set(reply.body, "application/json");
        if (!reply.location.empty()) res.headers.emplace("Location", reply.location);
    }

    gm::test::LoopbackServer server_;
    std::mutex mutex_;
    std::deque<CannedReply> script_;
    std::vector<SeenRequest> seen_;
};
