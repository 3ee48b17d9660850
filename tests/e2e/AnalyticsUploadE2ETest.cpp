// A whole run sending its analytics to a loopback service that goes away in the middle of the run
// and comes back: every event of analytics.jsonl arrives exactly once, in order.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"
#include "support/LoopbackServer.h"

namespace {

int Lines(const std::string& path) {
    const std::string text = e2e::ReadFile(path);
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

TEST(AnalyticsUpload, EveryEventArrivesOnceAcrossAServiceOutage) {
    std::mutex mutex;
    std::vector<nlohmann::json> received;  // every event of every acknowledged request, in order
    std::atomic<int> batches{0};
    gm::test::LoopbackServer server;
    server.Post("/events", [&](const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
        const nlohmann::json body = nlohmann::json::parse(req.body);
        std::lock_guard lock(mutex);
        for (const auto& e : body["events"]) received.push_back(e);
        // Counted only after the batch's events are stored. It is atomic because the outage thread
        // polls it without taking the mutex.
        ++batches;
        res.Set("{}", "application/json");
    });
    ASSERT_TRUE(server.Start());

    e2e::TempDir data;
    e2e::WriteFile(data.File("settings.json"),
                   fmt::format(R"({{"analyticsUrl": "{}", "gameid": 7}})", server.Url("/events")));
    // The service goes away after its first batch and comes back once the game has gathered enough
    // events to have tried (and failed) in the meantime.
    std::atomic<bool> restarted{false};
    std::thread outage([&] {
        // One deadline covers both waits, so this thread ends, and the join below returns, even if
        // no batch ever arrives or the file stops growing.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (batches == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server.Stop();
        const int linesAtStop = Lines(data.File("analytics.jsonl"));
        // With 40 lines at the stop, the server stays down until the file holds 65 or the deadline
        // passes.
        while (Lines(data.File("analytics.jsonl")) < linesAtStop + 25 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The game read its address from settings.json, written once above, so the restarted
        // server has to answer at that same address.
        restarted = server.Start();
    });

    auto run = e2e::RunGunman({"--headless", "--bot", "--levels", "20", "--seed", "3", "--data-dir",
                               data.Path().string(), "--report", data.File("report.json")});
    // Joined before any ASSERT can return: the thread uses this function's locals by reference,
    // and destroying a joinable std::thread terminates the process.
    outage.join();
    server.Stop();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(restarted);
    EXPECT_NE(run.err.find("analytics: upload failed"), std::string::npos) << "the outage was never felt";

    std::vector<nlohmann::json> written;
    std::istringstream file(e2e::ReadFile(data.File("analytics.jsonl")));
    for (std::string line; std::getline(file, line);) written.push_back(nlohmann::json::parse(line));
    ASSERT_GT(written.size(), 60u);
    std::lock_guard lock(mutex);
    ASSERT_EQ(received.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        // The uploaded events are numbered from 0 without gaps. The lines in the file carry no
        // seq, so it is erased before the two are compared.
        EXPECT_EQ(received[i]["seq"], i);
        received[i].erase("seq");
        EXPECT_EQ(received[i], written[i]) << i;
    }
    const auto report = nlohmann::json::parse(e2e::ReadFile(data.File("report.json")));
    EXPECT_EQ(report["analytics"]["events"], written.size());
    EXPECT_EQ(report["analytics"]["uploaded"], written.size());
    EXPECT_EQ(report["analytics"]["pending"], 0);
}

TEST(AnalyticsUpload, OfflineTheFileStaysBoundedAndTheDroppedEventsAreCounted) {
    e2e::TempDir data;
    // Many offline runs before this one left their events waiting.
    std::string backlog;
    for (int i = 0; i < 3000; ++i)
        backlog += fmt::format(R"({{"time":"2026-12-01T00:00:00.000Z","event":"old_{}","params":{{}}}})", i) + "\n";
    e2e::WriteFile(data.File("analytics.jsonl"), backlog);
    auto run = e2e::RunGunman({"--headless", "--bot", "--levels", "3", "--seed", "5", "--data-dir", data.Path().string(),
                               "--report", data.File("report.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto report = nlohmann::json::parse(e2e::ReadFile(data.File("report.json")));
    const int events = report["analytics"]["events"], dropped = report["analytics"]["dropped"];
    const int lines = Lines(data.File("analytics.jsonl"));
    EXPECT_GE(dropped, 1000);
    // events counts this run's alone: with 40 of them and 1020 dropped, 3000 + 40 - 1020 leaves
    // 2020 lines, within the 2050 allowed below.
    EXPECT_EQ(lines, 3000 + events - dropped);
    EXPECT_LE(lines, 2000 + 50) << "the cap, and the events of the run's last frames";
    // Nothing was uploaded, so every line left in the file is still pending.
    EXPECT_EQ(report["analytics"]["pending"], lines);
    // The oldest went; the run's own are kept.
    const std::string kept = e2e::ReadFile(data.File("analytics.jsonl"));
    EXPECT_EQ(kept.find("\"old_0\""), std::string::npos);
    EXPECT_NE(kept.find("\"old_2999\""), std::string::npos);
    EXPECT_NE(kept.find("\"login\""), std::string::npos);
}

} // namespace
