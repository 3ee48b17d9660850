#pragma once
// A real game web service on loopback for the server-call tests: it records every request as it
// arrived (raw target, body, content type) and answers from a script. The fixture also builds the
// persistent objects the calls rely on (ApiManager, the SDK facade's identity) in a fresh scene,
// with a fresh in-memory preference store.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "net/ApiManager.h"
#include "sdk/GameHelper.h"

struct SeenRequest {
    std::string method;
    std::string target;  // path and query exactly as sent
    std::string body;
    std::string contentType;
    std::string Param(const std::string& key) const {
        httplib::Params params;
        auto q = target.find('?');
        if (q != std::string::npos) httplib::detail::parse_query_text(target.substr(q + 1), params);
        auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    }
};

struct CannedReply {
    int status = 200;
    std::string body = R"({"message":"ok","status":1})";
};

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        gm::MainThreadQueue::Clear();
        gm::PlayerPrefs::UseMemory();
        gm::Scene::SetActive(&scene_);
        auto serve = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
        server_.Get(".*", serve);
        server_.Post(".*", serve);
        server_.set_keep_alive_max_count(1);  // the shared client outlives the server
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and leave listen blocked for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        // The facade learns its identity asynchronously and checks the install when it does; let
        // that settle while offline, so the tests decide every request and every identity value.
        gm::Settings::SetCurrent({});
        scene_.CreateObject("ApiManager")->AddComponent<Myapi::ApiManager>();
        helper_ = scene_.CreateObject("GameHelper")->AddComponent<qelta::sdk::GameHelper>();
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
        server_.stop();
        thread_.join();
        gm::Settings::SetCurrent({});
        gm::Scene::SetActive(nullptr);
        gm::MainThreadQueue::Clear();
    }

    void SetIdentity(int gameid, std::string deviceid, std::string country, std::string adsId) {
        helper_->gameid = gameid;
        helper_->deviceid = std::move(deviceid);
        helper_->countryCode = std::move(country);
        helper_->AdsIdentify = std::move(adsId);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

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
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scene_.Tick(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Waits until the log holds `count` lines containing text.
    bool TickUntilLogged(const std::string& text, int count = 1) {
        return TickUntil([&] { return log_.CountContaining(text) >= count; });
    }

    gm::Scene scene_{"Game"};
    gm::LogCapture log_;
    qelta::sdk::GameHelper* helper_ = nullptr;

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.target, req.body, req.get_header_value("Content-Type")});
        CannedReply reply = script_.empty() ? CannedReply{} : script_.front();
        if (script_.size() > 1) script_.pop_front();
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::deque<CannedReply> script_;
    std::vector<SeenRequest> seen_;
};
