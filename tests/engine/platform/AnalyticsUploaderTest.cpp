// The analytics upload against a loopback service: batches, when they leave, one at a time, and the
// cursor that makes a failed request, a restart or a cut file lose and repeat nothing.
#include <fstream>
#include <mutex>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/AtomicFile.h"
#include "support/EngineGlobals.h"
#include "support/LoopbackServer.h"
#include "support/PumpUntil.h"
#include "support/TempDir.h"

namespace gm {
namespace {

class AnalyticsUploaderTest : public test::EngineTest {
protected:
    void SetUp() override {
        server_.Post("/events", [this](const test::ServedRequest& req, test::ServedReply& res) {
            std::lock_guard lock(mutex_);
            bodies_.push_back(nlohmann::json::parse(req.body));
            res.status = status_;
        });
        ASSERT_TRUE(server_.Start());
    }

    AnalyticsUploader::Options Options() const {
        AnalyticsUploader::Options o;
        o.url = server_.Url("/events");
        o.eventsPath = events_;
        o.cursorPath = cursor_;
        o.gameid = 7;
        o.deviceid = "dev-1";
        return o;
    }

    void Append(int from, int to) {
        std::ofstream out(events_, std::ios::app);
        for (int i = from; i < to; ++i) out << fmt::format(R"({{"time":"t","event":"e{}","params":{{}}}})", i) << "\n";
    }

    // Polls at `now` and waits for the request it started, if any.
    void PollAndWait(AnalyticsUploader& up, double now) {
        up.Poll(now);
        EXPECT_TRUE(test::PumpUntil([&] { return !up.InFlight(); }));
    }

    std::vector<nlohmann::json> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    // Every event received with a 2xx, by name, with its number.
    std::vector<std::pair<std::string, int>> Received() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& body : Bodies())
            for (const auto& e : body["events"]) out.emplace_back(e["event"].get<std::string>(), e["seq"].get<int>());
        return out;
    }
    static std::vector<std::pair<std::string, int>> Expected(int from, int to) {
        std::vector<std::pair<std::string, int>> out;
        for (int i = from; i < to; ++i) out.emplace_back(fmt::format("e{}", i), i);
        return out;
    }

    int Lines() const {
        std::ifstream in(events_);
        int n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }
    // The bytes of the file's first n lines.
    std::uint64_t BytesOfLines(int n) const {
        std::ifstream in(events_);
        std::uint64_t bytes = 0;
        std::string line;
        for (int i = 0; i < n && std::getline(in, line); ++i) bytes += line.size() + 1;
        return bytes;
    }

    test::TempDir dir_;
    std::string events_ = dir_.File("analytics.jsonl");
    std::string cursor_ = dir_.File("analytics.jsonl.cursor");
    test::LoopbackServer server_;
    std::mutex mutex_;
    std::vector<nlohmann::json> bodies_;
    int status_ = 200;
};

TEST_F(AnalyticsUploaderTest, ABacklogGoesOutInBatchesOfAHundredOneAtATime) {
    Append(0, 250);
    AnalyticsUploader up(Options());
    up.Poll(0);
    ASSERT_TRUE(up.InFlight());
    up.Poll(0);  // the first request is still out: nothing more leaves
    EXPECT_TRUE(test::PumpUntil([&] { return !up.InFlight(); }));
    PollAndWait(up, 0);
    PollAndWait(up, 0);
    PollAndWait(up, 0);  // nothing left: no request

    const auto bodies = Bodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0]["events"].size(), 100u);
    EXPECT_EQ(bodies[2]["events"].size(), 50u);
    EXPECT_EQ(bodies[0]["gameid"], 7);
    EXPECT_EQ(bodies[0]["deviceid"], "dev-1");
    EXPECT_EQ(bodies[0]["events"][0], nlohmann::json::parse(R"({"time":"t","event":"e0","params":{},"seq":0})"));
    EXPECT_EQ(Received(), Expected(0, 250));
    EXPECT_EQ(up.Uploaded(), 250u);
    EXPECT_EQ(up.Pending(), 0u);
}

TEST_F(AnalyticsUploaderTest, AFewEventsWaitTenSecondsAndAnUnfinishedLineWaitsForItsEnd) {
    Append(0, 5);
    std::ofstream(events_, std::ios::app) << R"({"time":"t","event":"half")";
    AnalyticsUploader up(Options());
    PollAndWait(up, 100);
    PollAndWait(up, 109.9);
    EXPECT_TRUE(Bodies().empty());
    PollAndWait(up, 110);
    EXPECT_EQ(Received(), Expected(0, 5));
    // Twenty new events go at once.
    std::ofstream(events_, std::ios::app) << R"(,"params":{}})" << "\n";
    Append(6, 25);
    PollAndWait(up, 110.5);
    ASSERT_EQ(Bodies().size(), 2u);
    EXPECT_EQ(Bodies()[1]["events"][0]["event"], "half");
    EXPECT_EQ(Bodies()[1]["events"].size(), 20u);
}

TEST_F(AnalyticsUploaderTest, AFailedRequestAndARestartLoseAndRepeatNothing) {
    Append(0, 130);
    {
        AnalyticsUploader up(Options());
        PollAndWait(up, 0);  // 0..99 delivered
        status_ = 500;
        PollAndWait(up, 0);  // 100..129 refused
        EXPECT_EQ(up.cursor().seq, 100u);
        PollAndWait(up, 5);  // a refused service waits ten seconds, however many events wait
        EXPECT_EQ(Bodies().size(), 2u);
        Append(130, 140);
        EXPECT_EQ(up.Pending(), 40u);
    }
    bodies_.erase(bodies_.begin() + 1);  // the refused request delivered nothing
    status_ = 200;
    // The next run takes up where the last acknowledged batch ended.
    AnalyticsUploader next(Options());
    EXPECT_EQ(next.cursor().seq, 100u);
    PollAndWait(next, 0);
    Append(140, 141);
    EXPECT_TRUE(next.Flush(std::chrono::seconds(5)));
    EXPECT_EQ(Received(), Expected(0, 141));
    EXPECT_EQ(AnalyticsUploader::ReadCursor(cursor_).seq, 141u);
}

TEST_F(AnalyticsUploaderTest, BadLinesAndACutFileKeepTheNumbersGoing) {
    Append(0, 2);
    std::ofstream(events_, std::ios::app) << "not json\n";
    Append(3, 4);
    std::ofstream(cursor_) << "{\"offset\": \"x\"}";
    AnalyticsUploader up(Options());  // an unreadable cursor starts from the first event
    EXPECT_TRUE(up.Flush(std::chrono::seconds(5)));
    auto expected = Expected(0, 4);
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(Received(), expected);

    // The file starts again (removed by hand): its events are new and numbered after the old ones.
    std::ofstream(events_, std::ios::trunc) << R"({"event":"again"})" << "\n";
    EXPECT_TRUE(up.Flush(std::chrono::seconds(5)));
    EXPECT_EQ(Received().back(), (std::pair<std::string, int>{"again", 4}));
}

TEST_F(AnalyticsUploaderTest, WithTheServiceGoneTheFlushGivesUpAndKeepsEverything) {
    Append(0, 3);
    server_.Stop();
    AnalyticsUploader up(Options());
    EXPECT_FALSE(up.Flush(std::chrono::seconds(5)));
    EXPECT_EQ(up.Pending(), 3u);
    EXPECT_EQ(AnalyticsUploader::ReadCursor(cursor_).offset, 0u);
}

TEST_F(AnalyticsUploaderTest, WhatWasSentIsCutFromTheFileAndTheSinkWritesOnIntoTheShortOne) {
    AnalyticsSink::SetDefaultPath(events_);
    auto send = [](int from, int to) {
        for (int i = from; i < to; ++i) AnalyticsSink::Default().Send(fmt::format("e{}", i));
    };
    send(0, 150);
    AnalyticsUploader::Options options = Options();
    options.trimSentBytes = 1;
    AnalyticsUploader up(options);
    PollAndWait(up, 0);  // 0..99 delivered
    PollAndWait(up, 0);  // cut from the file; 100..149 go
    EXPECT_EQ(Lines(), 50);
    send(150, 160);
    EXPECT_TRUE(up.Flush(std::chrono::seconds(5)));
    up.Poll(1);
    EXPECT_EQ(Lines(), 0) << "everything sent is gone from the file";
    send(160, 161);
    AnalyticsSink::SetDefaultPath("");
    EXPECT_EQ(Lines(), 1) << "the sink writes into the shortened file";

    // The next run finds the cursor and the file in step.
    AnalyticsUploader next(options);
    EXPECT_TRUE(next.Flush(std::chrono::seconds(5)));
    EXPECT_EQ(Received(), Expected(0, 161));
}

TEST_F(AnalyticsUploaderTest, ACrashWhileTheFileIsShortenedLeavesACursorThatFitsTheFileFound) {
    struct Case {
        const char* name;
        bool replaced;  // the shortened file had replaced the old one
    };
    for (const Case c : {Case{"before the file was replaced", false}, Case{"after", true}}) {
        SCOPED_TRACE(c.name);
        std::ofstream(events_, std::ios::trunc).close();
        bodies_.clear();
        Append(c.replaced ? 100 : 0, 150);
        const std::uint64_t sent = c.replaced ? 0 : BytesOfLines(100);
        const std::uint64_t file = AtomicFile::FileId(events_), other = file + 1;
        nlohmann::json cursor = {{"offset", 0}, {"seq", 100}, {"file", c.replaced ? file : other},
                                 {"before", {{"offset", BytesOfLines(100)}, {"seq", 100}, {"file", c.replaced ? other : file}}}};
        std::ofstream(cursor_, std::ios::trunc) << cursor.dump();
        AnalyticsUploader up(Options());
        EXPECT_EQ(up.cursor().offset, sent);
        EXPECT_TRUE(up.Flush(std::chrono::seconds(5)));
        EXPECT_EQ(Received(), Expected(100, 150));
    }
}

TEST_F(AnalyticsUploaderTest, PastTheCapTheOldestUnsentEventsAreDroppedAndCounted) {
    Append(0, 120);
    AnalyticsUploader::Options offline = Options();
    offline.url = "";
    offline.maxPendingEvents = 50;
    {
        AnalyticsUploader up(offline);
        up.Poll(0);
        EXPECT_EQ(up.Dropped(), 75u) << "down to nine tenths of the cap";
        EXPECT_EQ(up.Pending(), 45u);
        EXPECT_TRUE(up.Flush(std::chrono::seconds(1))) << "nowhere to send: nothing to wait for";
        EXPECT_TRUE(Bodies().empty());
    }
    EXPECT_EQ(Lines(), 45);
    // A later run with the service sends what was kept, under the numbers the events always had.
    AnalyticsUploader next(Options());
    EXPECT_TRUE(next.Flush(std::chrono::seconds(5)));
    EXPECT_EQ(Received(), Expected(75, 120));
}

} // namespace
} // namespace gm
