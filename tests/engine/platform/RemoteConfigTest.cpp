// The remote configuration service: the document's values as text, and what each kind of answer
// from a loopback server (or a local file) becomes.
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/DataDir.h"
#include "support/LoopbackServer.h"
#include "engine/platform/PlatformTestUtil.h"
#include "engine/platform/RemoteConfig.h"
#include "support/EngineGlobals.h"

namespace gm {
namespace {

using Status = RemoteConfig::Status;

// Strings lose their quotes, numbers and booleans become their JSON text, and objects and lists
// become compact JSON without spaces. A null member is dropped while an empty string is kept, so
// eight members give seven values.
TEST(RemoteConfigDocument, ValuesBecomeTextAsTheServiceHandsThemOn) {
    RemoteConfig::Values values;
    std::string error;
    ASSERT_TRUE(RemoteConfig::ParseDocument(
        R"({"MoneyPlusInLevel": 3, "TotalLevelPass": "0", "on": true, "ratio": 2.5, "gone": null,
            "ads_region_android": {"VN": {"typeBanner": 1}}, "list": [1, "a"], "empty": ""})",
        values, error)) << error;
    const RemoteConfig::Values expected = {{"MoneyPlusInLevel", "3"}, {"TotalLevelPass", "0"},
                                           {"on", "true"},            {"ratio", "2.5"},
                                           {"ads_region_android", R"({"VN":{"typeBanner":1}})"},
                                           {"list", R"([1,"a"])"},    {"empty", ""}};
    EXPECT_EQ(values, expected);
}

TEST(RemoteConfigDocument, AnythingButAnObjectWithinTheLimitIsRefused) {
    // Valid JSON whose value alone fills the limit; the nine characters around it push the
    // document over, so size is the only ground for refusing it.
    const std::string big = "{\"k\": \"" + std::string(RemoteConfig::kMaxDocumentBytes, 'x') + "\"}";
    for (const std::string& text : {std::string("[1, 2]"), std::string("\"text\""), std::string("{\"a\": "),
                                    std::string(""), big}) {
        // An entry from before the call shows that a refused document does not clear what the
        // caller already has.
        RemoteConfig::Values values = {{"kept", "1"}};
        std::string error;
        // Only the first 20 characters go into the message, or the oversized document would flood
        // the output.
        EXPECT_FALSE(RemoteConfig::ParseDocument(text, values, error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(values.count("kept"), 1u);
    }
}

class RemoteConfigFetch : public test::EngineTest {
protected:
    void SetUp() override {
        // A named folder serves for each kind of data, so the cached document lands directly in
        // data_, where CacheExists looks.
        DataDir::Set(data_.Path().string());
        server_.Get("/ok", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            res.Set(R"({"MoneyPlusInLevel": 3})", "application/json");
        });
        server_.Get("/busy", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            res.status = 429;
            // Retry-After counts in seconds here. This header is the only difference from the next
            // route, and it decides between Throttled and Failure.
            res.headers.emplace("Retry-After", "120");
        });
        server_.Get("/busy-no-wait", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) { res.status = 429; });
        server_.Get("/down", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) { res.status = 500; });
        server_.Get("/list", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            res.Set("[1]", "application/json");
        });
        server_.Get("/huge", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            res.Set("{\"k\":\"" + std::string(RemoteConfig::kMaxDocumentBytes, 'x') + "\"}", "application/json");
        });
        // Sleeps far longer than the 150 ms that the time-out test allows, so a slow machine does
        // not change the outcome.
        server_.Get("/slow", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.Set("{}", "application/json");
        });
        ASSERT_TRUE(server_.Start());
    }
    void TearDown() override {
        server_.Stop();
        DataDir::Set("");
    }

    // Turns the asynchronous call into a blocking one: the completion stores its result in a
    // local, and PumpUntil waits for it. If none arrives the check fails and a default Result is
    // returned, so the empty optional is never read.
    RemoteConfig::Result Fetch(const std::string& url, HttpClient& client = HttpClient::Default()) {
        std::optional<RemoteConfig::Result> result;
        RemoteConfig::Fetch(url, [&](RemoteConfig::Result r) { result = std::move(r); }, client);
        // Checked straight after the call: the completion has to come later, during the wait, even
        // when the answer is at hand as with a local file.
        EXPECT_EQ(result, std::nullopt) << "the completion ran inside Fetch";
        EXPECT_TRUE(test::PumpUntil([&] { return result.has_value(); }));
        return result.value_or(RemoteConfig::Result{});
    }

    // A stream is good after construction only if the file could be opened, which serves as the
    // existence test.
    bool CacheExists() const { return std::ifstream(data_.File(RemoteConfig::kCacheFileName)).good(); }

    test::TempDir data_;
    test::LoopbackServer server_;
};

TEST_F(RemoteConfigFetch, AGoodDocumentIsReadAndKeptInTheDataFolder) {
    const auto result = Fetch(server_.Url("/ok"));
    EXPECT_EQ(result.status, Status::Success) << result.error;
    EXPECT_EQ(result.values, (RemoteConfig::Values{{"MoneyPlusInLevel", "3"}}));
    std::ifstream cached(data_.File(RemoteConfig::kCacheFileName));
    // The space after the colon is part of the check: the cache holds the text as served, not the
    // parsed values written out again.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cached), {}), R"({"MoneyPlusInLevel": 3})");
}

TEST_F(RemoteConfigFetch, ALocalFileIsADocumentToo) {
    const std::string path = data_.File("local.json");
    std::ofstream(path) << R"({"TotalLevelPass": "0"})";
    const auto result = Fetch("file://" + path);
    EXPECT_EQ(result.status, Status::Success) << result.error;
    EXPECT_EQ(result.values, (RemoteConfig::Values{{"TotalLevelPass", "0"}}));
}

TEST_F(RemoteConfigFetch, ThrottlingWithAWaitIsToldApartFromOtherFailures) {
    const auto busy = Fetch(server_.Url("/busy"));
    EXPECT_EQ(busy.status, Status::Throttled);
    // Only the length is checked, as the moment depends on the clock: a date of 10 characters, T,
    // a time of 8 and Z make 20.
    EXPECT_EQ(busy.throttledUntil.size(), 20u) << busy.throttledUntil;  // 2026-12-25T01:02:03Z

    // Each path is paired with a piece of the expected message. No route is set for /missing, so
    // the 404 is the server's own answer.
    struct Case {
        const char* path;
        const char* error;
    } cases[] = {{"/busy-no-wait", "429"}, {"/down", "500"}, {"/list", "not an object"},
                 {"/huge", "larger than"},  {"/missing", "404"}};
    for (const Case& c : cases) {
        const auto result = Fetch(server_.Url(c.path));
        EXPECT_EQ(result.status, Status::Failure) << c.path;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.path << ": " << result.error;
        EXPECT_TRUE(result.values.empty()) << c.path;
    }
    // The folder is fresh for each test, so a cache file could only come from the throttled answer
    // or the five failures above, and none of them may write one.
    EXPECT_FALSE(CacheExists());
}

TEST_F(RemoteConfigFetch, NoServerIsAFailureWithTheReason) {
    // The same path succeeds while the server runs, so the failure can only come from the missing
    // connection. TearDown calls Stop again, which has to be harmless.
    server_.Stop();
    const auto result = Fetch(server_.Url("/ok"));
    EXPECT_EQ(result.status, Status::Failure);
    EXPECT_FALSE(result.error.empty());
}

TEST_F(RemoteConfigFetch, AnAnswerPastTheTimeOutIsAFailure) {
    HttpSettings quick;
    // The route answers after 800 ms, so the client must give up well before. The client is a
    // local, and Fetch waits for the completion before this test goes on to destroy it.
    quick.totalTimeoutMs = 150;
    HttpClient client(quick);
    const auto result = Fetch(server_.Url("/slow"), client);
    EXPECT_EQ(result.status, Status::Failure);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
}

} // namespace
} // namespace gm
