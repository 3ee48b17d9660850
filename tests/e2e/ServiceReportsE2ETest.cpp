// A whole headless run against a loopback service: a level's start and its end send their reports,
// and the first one already carries the device's country.
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "e2e/RunGunman.h"
#include "support/LoopbackServer.h"

namespace {

using e2e::RunGunman;

class ServiceReports : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Post(".*", [this](const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
            std::lock_guard lock(mutex_);
            seen_.push_back(req.target);
            res.Set("{}", "application/json");
        });
        ASSERT_TRUE(server_.Start());
        port_ = server_.Port();
    }
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    gm::test::LoopbackServer server_;
    std::mutex mutex_;
    std::vector<std::string> seen_;
    int port_ = 0;
};

// The reports whose event name is `name`, in the order they came.
std::vector<std::string> Events(const std::vector<std::string>& seen, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& target : seen)
        if (target.find("/savelogs?") == 0 && target.find("eventname=" + name) != std::string::npos) out.push_back(target);
    return out;
}

TEST_F(ServiceReports, ALevelsStartAndEndAreReportedWithTheCountryKnown) {
    e2e::TempDir data;
    e2e::WriteFile(data.File("settings.json"), fmt::format(R"({{"baseAppUrl": "http://127.0.0.1:{}/", "gameid": 7}})", port_));
    // Two levels: the last reports may still be on their way when the run ends (a level is a fraction of
    // a second headless), the first level's two are long in by the end of the second.
    auto run = RunGunman({"--headless", "--bot", "--levels", "2", "--seed", "1", "--data-dir", data.Path().string()}, "",
                         {"LC_ALL=en_US.UTF-8", "LANG=en_US.UTF-8"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto seen = Seen();
    const auto play = Events(seen, "play_level"), pass = Events(seen, "pass_level");
    ASSERT_GE(play.size(), 1u) << run.out;
    EXPECT_GE(pass.size(), 1u);
    EXPECT_NE(play[0].find("&country=US"), std::string::npos) << play[0];
}

TEST_F(ServiceReports, ALostLevelIsReported) {
    // One hit ends an attempt on map 5; the first seed whose attempt is lost shows the report.
    for (int seed = 1; seed <= 12; ++seed) {
        e2e::TempDir data;
        e2e::WriteFile(data.File("settings.json"), fmt::format(R"({{"baseAppUrl": "http://127.0.0.1:{}/", "gameid": 7}})", port_));
        for (std::vector<std::string> words : {std::vector<std::string>{"stageData", R"({"stage":1,"level":5})"},
                                               {"STAGE_DATA_", "5"}, {"HLEATH_VALUE_DATA_", "0.01"}}) {
            std::vector<std::string> args = {"--data-dir", data.Path().string(), "prefs", "set"};
            args.insert(args.end(), words.begin(), words.end());
            ASSERT_EQ(RunGunman(args).exitCode, 0);
        }
        const size_t before = Events(Seen(), "lose_level").size();
        auto run = RunGunman({"--headless", "--bot", "--levels", "1", "--seed", std::to_string(seed), "--data-dir", data.Path().string(),
                              "--report", data.File("r.json")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (e2e::ReadFile(data.File("r.json")).find(R"("result": "lost")") == std::string::npos) continue;
        EXPECT_EQ(Events(Seen(), "lose_level").size(), before + 1);
        return;
    }
    FAIL() << "no seed from 1 to 12 lost the attempt";
}

TEST_F(ServiceReports, OfflineAtStartTheInstallCheckSendsNothing) {
    // A network namespace of its own is a machine with no network: not even loopback is up.
    if (e2e::RunCommand({"unshare", "-rn", "true"}).exitCode != 0) GTEST_SKIP() << "unshare -rn is not allowed here";
    e2e::TempDir data;
    e2e::WriteFile(data.File("settings.json"),
                   fmt::format(R"({{"installTrackingUrl": "http://127.0.0.1:{}/", "packageName": "com.example.gunman"}})", port_));
    auto run = e2e::RunCommand({"unshare", "-rn", e2e::GunmanPath(), "--headless", "--frames", "120", "--seed", "1",
                                "--data-dir", data.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("mysdk: check install: no network; not sent"), std::string::npos) << log;
    EXPECT_EQ(log.find("trackinginstall"), std::string::npos) << "nothing is asked for";
    EXPECT_EQ(log.find("check install err="), std::string::npos);
}

} // namespace
