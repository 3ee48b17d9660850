// Whole bot runs with the advert network filling every request, filling none, and switched off:
// what the analytics file, the saved counters and the run report say about the adverts agrees.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;

struct AdvertRun {
    nlohmann::json report;
    std::vector<std::string> events;  // analytics events in order
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& e : events) n += e == name;
        return n;
    }
    size_t First(const std::string& name) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == name) return i;
        return events.size();
    }
};

AdvertRun Play(const e2e::TempDir& data, const std::string& adNetwork, int seed,
               std::chrono::milliseconds timeout = e2e::kRunTimeout) {
    e2e::WriteFile(data.File("settings.json"), "{\"adNetwork\": " + adNetwork + "}");
    auto run = RunGunman({"--headless", "--bot", "--until-map", "6", "--seed", std::to_string(seed), "--data-dir",
                          data.Path().string(), "--report", data.File("r.json")},
                         "", {}, timeout);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    AdvertRun out;
    out.report = nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
    const std::string analytics = e2e::ReadFile(data.File("analytics.jsonl"));
    size_t start = 0;
    for (size_t end; (end = analytics.find('\n', start)) != std::string::npos; start = end + 1)
        out.events.push_back(nlohmann::json::parse(analytics.substr(start, end - start))["event"]);
    return out;
}

int Pref(const e2e::TempDir& data, const char* key) {
    const std::string out = RunGunman({"--data-dir", data.Path().string(), "prefs", "get", key}).out;
    return out.empty() ? 0 : std::stoi(out);
}

TEST(AdvertsE2E, EveryRequestFilled) {
    e2e::TempDir data;
    const AdvertRun run = Play(data, R"({"fill": {"interstitial": 1, "rewarded": 1}})", 4);
    ASSERT_TRUE(run.report.is_object());
    EXPECT_EQ(run.report["map"], 6);
    const int shown = run.Count("show_ads_full");
    EXPECT_GT(shown, 0);
    EXPECT_GT(run.First("show_ads_full"), run.First("stage_001_level_001_win")) << "none before the second win";
    EXPECT_EQ(shown, Pref(data, "count_full_4_point"));
    EXPECT_EQ(shown, run.Count("Show_ads")) << "each show is attributed";
    const auto& adverts = run.report["adverts"];
    EXPECT_EQ(adverts["interstitial"]["shown"], shown);
    EXPECT_EQ(adverts["rewarded"]["shown"], run.Count("show_ads_reward"));
    EXPECT_EQ(adverts["rewarded"]["rewarded"], run.Count("click_x2_money") + run.Count("click_btn_ads_continue"));
    EXPECT_EQ(adverts["banner"]["shown"], 1) << "one banner, loaded once and kept";

    // Every level pays money here, so the bot takes the doubled reward on every second win: the tap
    // on the win screen's button reaches it, the advert is watched and the level's earnings include
    // the second half.
    int doubled = 0, earned = 0, spent = 0;
    for (const auto& level : run.report["levels"]) {
        ASSERT_TRUE(level.contains("earned")) << level.dump();
        // A level loads once per attempt: a second load would close an attempt lost without a death.
        if (level["result"] == "lost") {
            EXPECT_GE(level["deaths"].get<int>(), 1) << level.dump();
        }
        if (level["doubled"].get<bool>()) {
            ++doubled;
            EXPECT_GT(level["earned"].get<int>(), 0) << level.dump();
        }
        earned += level["earned"].get<int>();
        spent += level.value("spent", 0);
    }
    EXPECT_GE(run.Count("show_ads_reward_call"), 1);
    EXPECT_GE(doubled, 1);
    EXPECT_EQ(doubled, run.Count("click_x2_money"));
    EXPECT_EQ(Pref(data, "MONEY_DATA_"), earned - spent);
}

TEST(AdvertsE2E, NoFillAsksButShowsNothing) {
    e2e::TempDir data;
    const AdvertRun run = Play(data, R"({"fill": {"banner": 0, "interstitial": 0, "rewarded": 0}})", 2);
    EXPECT_EQ(run.report["map"], 6);
    EXPECT_GT(run.Count("show_ads_full_call"), 0);
    EXPECT_EQ(run.Count("show_ads_full"), 0);
    EXPECT_EQ(run.Count("show_ads_reward"), 0);
    for (const char* kind : {"banner", "interstitial", "rewarded"}) {
        EXPECT_EQ(run.report["adverts"][kind]["shown"], 0) << kind;
        EXPECT_GT(run.report["adverts"][kind]["loadFails"].get<int>(), 0) << kind;
    }
}

TEST(AdvertsE2E, SwitchedOffTheGameRunsWithoutAdverts) {
    e2e::TempDir data;
    const AdvertRun run = Play(data, R"({"enabled": false})", 3);
    EXPECT_EQ(run.report["map"], 6);
    for (const std::string& e : run.events) EXPECT_EQ(e.find("ads"), std::string::npos) << e;
    EXPECT_EQ(run.report["adverts"]["interstitial"]["requests"], 0);
    EXPECT_EQ(Pref(data, "count_full_4_point"), 0);
}

TEST(AdvertsE2E, WithNoScriptedViewerTheBotWatchesEveryAdvertAndClosesIt) {
    e2e::TempDir data;
    // Before, the first advert stayed up for ever: game time stood still and no limit could end the run.
    const AdvertRun run =
        Play(data, R"({"fill": {"interstitial": 1, "rewarded": 1}, "viewer": {"auto": false}})", 6, std::chrono::seconds(60));
    ASSERT_TRUE(run.report.is_object());
    EXPECT_EQ(run.report["map"], 6);
    const auto& adverts = run.report["adverts"];
    EXPECT_GT(adverts["interstitial"]["shown"].get<int>(), 0);
    EXPECT_GT(adverts["rewarded"]["shown"].get<int>(), 0);
    EXPECT_EQ(adverts["rewarded"]["rewarded"], adverts["rewarded"]["shown"]) << "each one watched to the end";
    EXPECT_EQ(adverts["interstitial"]["closedEarly"], 0);
}

} // namespace
