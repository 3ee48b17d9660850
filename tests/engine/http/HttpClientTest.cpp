/*
 * Runs HttpClient against servers on loopback and checks the status, body and error text that
 * reach the caller. Send only starts a request; its callback runs when the main thread drains
 * MainThreadQueue, so the tests pump that queue until the reply is there. The fixture's handlers
 * run on other threads, so what they record or wait for is guarded by one mutex and condition
 * variable. TearDown releases waiting handlers before it stops the server. Exact status lines come
 * from CannedHttpServer instead.
 */
#include <gtest/gtest.h>

#include "engine/http/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/http/CannedHttpServer.h"
#include "support/EngineGlobals.h"
#include "support/LoopbackServer.h"
#include "support/PumpUntil.h"
#include "support/TempDir.h"

using namespace std::chrono_literals;

namespace gm {
namespace {

using test::PumpUntil;

// Turns the callback into a return value by pumping the main thread's queue until it has run. An
// empty result means that no callback came within the limit, so callers assert on it before they
// read a field.
std::optional<HttpResponse> Fetch(HttpClient& client, HttpRequest request, std::chrono::milliseconds limit = 5000ms) {
    std::optional<HttpResponse> reply;
    client.Send(std::move(request), [&](HttpResponse r) { reply = std::move(r); });
    PumpUntil([&] { return reply.has_value(); }, limit);
    return reply;
}

struct SeenRequest {
    std::string method;
    // Empty when the request had no such header, which is different from a header with an empty
    // value.
    std::optional<std::string> contentType;
    std::string body;
};

class HttpClientTest : public test::EngineTest {
protected:
    void SetUp() override {
        server_.Get("/hello", [this](const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
            Record(req);
            res.Set("hello", "text/plain");
        });
        server_.Post("/echo", [this](const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
            Record(req);
            res.Set(req.body, "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [](const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
            // The pattern's first group holds the digits, so /status/404 answers with status 404.
            res.status = std::stoi(req.matches[1]);
            res.Set("server says no", "text/plain");
        });
        // Answers only once every request of the batch has arrived, so it proves they overlap.
        server_.Get("/gather", [this](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            std::unique_lock lock(mutex_);
            ++arrived_;
            cv_.notify_all();
            // wait_for gives up the mutex while it waits, which lets the other handlers in to
            // count themselves. The fourth arrival makes the condition true for all of them. If
            // requests went one at a time, the first would answer "alone" after 3 seconds and fail
            // the test rather than hang it.
            bool together = cv_.wait_for(lock, 3s, [this] { return arrived_ >= kBatch; });
            res.Set(together ? "together" : "alone", "text/plain");
        });
        server_.Get("/stall", [this](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            std::unique_lock lock(mutex_);
            // Holds the answer back for up to 5 seconds, far longer than the 300 ms timeout tested
            // below, unless TearDown sets released_ sooner.
            cv_.wait_for(lock, 5s, [this] { return released_; });
            res.Set("late", "text/plain");
        });
        // A body that never ends, sent in chunks with no length announced.
        server_.Get("/endless", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            res.chunks = [] { return std::string(64 * 1024, 'x'); };
        });
        server_.Get("/big", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            // 300 * 1024 is 307200 bytes, above the 262144-byte cap that the size test sets.
            res.Set(std::string(300 * 1024, 'y'), "text/plain");
        });
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server_.Start());
    }

    // The flag is set and the waiters woken before Stop, so a handler still in /stall can finish
    // at once instead of sitting out its 5 seconds.
    void TearDown() override {
        {
            // Changing the flag under the mutex means a handler cannot check it, miss the
            // notification and then go to sleep.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
        server_.Stop();
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    // Returns a copy made under the lock, so a test can look at it while a handler records another
    // request.
    SeenRequest Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    static constexpr int kBatch = 4;

private:
    void Record(const gm::test::ServedRequest& req) {
        std::lock_guard lock(mutex_);
        seen_.method = req.method;
        // Forgets the previous request's type, so a missing header shows as missing when one test
        // sends several requests.
        seen_.contentType.reset();
        if (req.HasHeader("Content-Type")) seen_.contentType = req.Header("Content-Type");
        seen_.body = req.body;
    }

    test::LoopbackServer server_;
    std::mutex mutex_;
    std::condition_variable cv_;
    SeenRequest seen_;
    // Only ever counts up. gtest builds a new fixture for each test, so every batch starts from 0.
    int arrived_ = 0;
    bool released_ = false;
};

TEST_F(HttpClientTest, GetCompletesOnTheMainThreadAtTheNextDrain) {
    HttpClient client;
    std::optional<HttpResponse> reply;
    std::thread::id ranOn;
    client.Send(HttpRequest::Get(Url("/hello")), [&](HttpResponse r) {
        ranOn = std::this_thread::get_id();
        reply = std::move(r);
    });
    EXPECT_FALSE(reply.has_value()); // Send never runs the callback itself
    ASSERT_TRUE(PumpUntil([&] { return reply.has_value(); }));
    // The callback must run on the thread that pumps the queue, not on one that does the transfer.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(reply->ok());
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "hello");
    EXPECT_EQ(reply->error, "");
    EXPECT_EQ(Seen().method, "GET");

    ASSERT_EQ(&HttpClient::Default(), &HttpClient::Default());
    auto viaDefault = Fetch(HttpClient::Default(), HttpRequest::Get(Url("/hello")));
    ASSERT_TRUE(viaDefault);
    EXPECT_EQ(viaDefault->body, "hello");
}

TEST_F(HttpClientTest, PostSendsTheBodyAndContentTypeTheRequestAsksFor) {
    // The length is given because the text holds a NUL: seven characters of JSON, the NUL and 0xff
    // make 9. Without it the string would end after the seventh, and the test would not show that
    // raw bytes get through.
    const std::string bytes("{\"a\":1}\0\xff", 9);
    struct Case {
        const char* name;
        HttpRequest request;
        std::optional<std::string> contentType;
        std::string body;
    } cases[] = {
        {"form text", HttpRequest::PostForm(Url("/echo"), "{\"a\":1}"), "application/x-www-form-urlencoded",
         "%7B%22a%22%3A1%7D"},
        {"empty form text", HttpRequest::PostForm(Url("/echo"), ""), std::nullopt, ""},
        {"no body", HttpRequest::Post(Url("/echo")), std::nullopt, ""},
        {"json bytes", HttpRequest::PostBytes(Url("/echo"), bytes, {"Content-Type: application/json"}),
         "application/json", bytes},
    };
    HttpClient client;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = Fetch(client, c.request);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->ok()) << reply->error;
        SeenRequest seen = Seen();
        EXPECT_EQ(seen.method, "POST");
        // Two rows expect no header at all, so a default Content-Type added to an empty POST would
        // fail here.
        EXPECT_EQ(seen.contentType, c.contentType);
        EXPECT_EQ(seen.body, c.body);
        EXPECT_EQ(reply->body, c.body);
    }
}

// Letters, digits and * - . _ stay as they are, a space becomes + and the rest is escaped byte by
// byte: the two UTF-8 bytes c3 a9 give %C3%A9. The tilde is escaped too, unlike in ordinary URL
// escaping.
TEST(HttpRequestTest, FormEscapeEscapesLikeAFormField) {
    struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"Az09*-._", "Az09*-._"},
        {"a b+c&d=e~", "a+b%2Bc%26d%3De%7E"},
        {"caf\xc3\xa9/?#%", "caf%C3%A9%2F%3F%23%25"},
    };
    for (auto& c : cases) EXPECT_EQ(HttpRequest::FormEscape(c.text), c.escaped) << c.text;
}

TEST_F(HttpClientTest, SeveralRequestsAreInFlightAtOnce) {
    HttpClient client;
    std::vector<std::string> bodies;
    for (int i = 0; i < kBatch; ++i)
        client.Send(HttpRequest::Get(Url("/gather")), [&](HttpResponse r) { bodies.push_back(r.body); });
    // The 10 seconds outlast the handler's 3, so requests that do not overlap show up as "alone"
    // in the comparison below.
    ASSERT_TRUE(PumpUntil([&] { return bodies.size() == kBatch; }, 10000ms));
    EXPECT_EQ(bodies, std::vector<std::string>(kBatch, "together"));
}

TEST_F(HttpClientTest, ErrorStatusFailsWithItsStatusLine) {
    HttpClient client;
    for (auto [status, error] : {std::pair{404L, "HTTP/1.1 404 Not Found"}, {500L, "HTTP/1.1 500 Internal Server Error"}}) {
        auto reply = Fetch(client, HttpRequest::Get(Url("/status/" + std::to_string(status))));
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->ok());
        EXPECT_EQ(reply->status, status);
        EXPECT_EQ(reply->error, error);
        // A failed status still delivers the body, so a caller can read the server's explanation.
        EXPECT_EQ(reply->body, "server says no");
    }
}

// The rows cover a phrase of the server's own, a missing one filled in from the standard (404
// gives "Not Found"), and 599, which has no standard phrase and so ends at the number. An interim
// 100 is passed over for the final status line, and a success leaves the error empty whatever its
// phrase.
TEST(HttpClientStatusLineTest, ReasonPhraseIsTheServersOwnElseTheStandardOne) {
    struct {
        const char* answer;
        bool ok;
        long status;
        const char* error;
    } cases[] = {
        {"HTTP/1.1 503 Down For Maintenance\r\nContent-Length: 0\r\n\r\n", false, 503, "HTTP/1.1 503 Down For Maintenance"},
        {"HTTP/1.1 404\r\nContent-Length: 0\r\n\r\n", false, 404, "HTTP/1.1 404 Not Found"},
        {"HTTP/1.0 599 \r\nContent-Length: 0\r\n\r\n", false, 599, "HTTP/1.0 599"},
        {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n", false, 502,
         "HTTP/1.1 502 Bad Gateway"},
        {"HTTP/1.1 200 Fine\r\nContent-Length: 2\r\n\r\nhi", true, 200, ""},
    };
    // This test does not use the fixture, so it empties the shared queue itself; a completion left
    // over from elsewhere would otherwise run during its first pump.
    MainThreadQueue::Clear();
    HttpClient client;
    for (auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // A server for each row, as each one knows a single answer. It is stopped and joined at
        // the end of the turn.
        CannedHttpServer server(c.answer);
        auto reply = Fetch(client, HttpRequest::Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/"));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->ok(), c.ok);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->error, c.error);
    }
}

// curl's own account of what went wrong: where, and how long it tried.
TEST_F(HttpClientTest, TransportFailuresCarryCurlsMessage) {
    HttpClient client;
    // Short enough to give up on /stall quickly, while the longer connect limit leaves the total
    // as the one that runs out.
    client.SetSettings({.connectTimeoutMs = 10000, .totalTimeoutMs = 300});
    const int closed = CannedHttpServer::ClosedPort();
    struct {
        std::string url;
        std::string error;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed) + "/", "Failed to connect to 127.0.0.1 port " + std::to_string(closed)},
        {Url("/stall"), "Operation timed out after 3"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto reply = Fetch(client, HttpRequest::Get(c.url));
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->ok());
        // No status line ever arrived, so the status stays 0 and the error text alone tells what
        // happened.
        EXPECT_EQ(reply->status, 0);
        // Only the start is compared, because curl goes on with measured times that differ from
        // run to run. "after 3" matches 300 ms as well as a slightly late 304 ms.
        EXPECT_TRUE(reply->error.starts_with(c.error)) << reply->error;
    }
}

TEST_F(HttpClientTest, FileUrlsReadLocalFiles) {
    test::TempDir dir;
    const std::filesystem::path path = dir.Write("file_url.json", "{\"cached\":true}");
    HttpClient client;

    HttpRequest local = HttpRequest::Get("file://" + path.string());
    local.allowFile = true;
    auto reply = Fetch(client, local);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok()) << reply->error;
    // A file has no HTTP status, so a reply can be ok with status 0; ok() therefore cannot depend
    // on a 2xx status alone.
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->body, "{\"cached\":true}");

    // Only a request that asks for a local document may read one.
    auto refused = Fetch(client, HttpRequest::Get("file://" + path.string()));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok());
    EXPECT_NE(refused->error.find("is not an http:// or https:// address"), std::string::npos) << refused->error;

    std::filesystem::remove(path);
    // The same request as before, still allowed to read files, so the failure comes from the
    // missing file and not from a refusal.
    auto missing = Fetch(client, local);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->ok());
    EXPECT_EQ(missing->error, "Couldn't open file " + path.string());
}

TEST_F(HttpClientTest, AnswersPastTheCapFailAndOtherSchemesAreRefused) {
    HttpClient client;
    // The cap is 256 * 1024 = 262144 bytes. The time limits are long, so /endless fails by its
    // size and not by a timeout.
    client.SetSettings({.connectTimeoutMs = 10000, .totalTimeoutMs = 10000, .maxBodyBytes = 256 * 1024});
    HttpRequest smaller = HttpRequest::Get(Url("/hello"));
    // One request's own cap, below the 5 bytes of "hello".
    smaller.maxBodyBytes = 3;
    HttpRequest larger = HttpRequest::Get(Url("/big"));
    larger.maxBodyBytes = 1u << 30; // a request can only lower the client's cap
    struct {
        HttpRequest request;
        std::string error;
    } cases[] = {
        {HttpRequest::Get(Url("/endless")), "http: the answer is larger than 262144 bytes"},
        {HttpRequest::Get(Url("/big")), "http: the answer is larger than 262144 bytes"},
        {larger, "http: the answer is larger than 262144 bytes"},
        {smaller, "http: the answer is larger than 3 bytes"},
        {HttpRequest::Get("gopher://127.0.0.1:1/x"), "http: gopher://127.0.0.1:1/x is not an http:// or https:// address"},
        {HttpRequest::Get("dict://127.0.0.1:1/x"), "http: dict://127.0.0.1:1/x is not an http:// or https:// address"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.request.url);
        auto reply = Fetch(client, c.request, 10000ms);
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->ok());
        EXPECT_EQ(reply->error, c.error);
        // What had arrived before the cap was passed is dropped, so a caller cannot take a cut-off
        // body for a whole one.
        EXPECT_TRUE(reply->body.empty());
    }
    HttpRequest fits = HttpRequest::Get(Url("/hello"));
    // The cap is inclusive: a 5-byte answer passes a cap of 5.
    fits.maxBodyBytes = 5;
    auto reply = Fetch(client, fits);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok()) << reply->error;
    EXPECT_EQ(reply->body, "hello");
}

TEST_F(HttpClientTest, EmptyUrlFailsThroughTheQueueLikeAnyOtherRequest) {
    HttpClient client;
    std::optional<HttpResponse> reply;
    client.Send(HttpRequest::PostForm("", "x=1"), [&](HttpResponse r) { reply = std::move(r); });
    // Nothing has to go over the network to fail this request, yet the callback still waits for
    // the queue, so callers never have it run inside Send.
    EXPECT_FALSE(reply.has_value());
    ASSERT_TRUE(PumpUntil([&] { return reply.has_value(); }));
    EXPECT_FALSE(reply->ok());
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->error, "offline: no address configured");
}

TEST_F(HttpClientTest, ShutdownDropsCallbacksThatHaveNotRun) {
    // Declared outside the block so that it outlives the client: a callback that did run later
    // would still have a valid counter to raise.
    int calls = 0;
    {
        HttpClient client;
        client.Send(HttpRequest::Get(Url("/hello")), [&](HttpResponse) { ++calls; });
        client.Send(HttpRequest::Get(Url("/stall")), [&](HttpResponse) { ++calls; });
        // Let the first completion reach the queue undrained; the second is still in flight.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        // Watches the queue's length rather than using PumpUntil, because pumping would run the
        // very callback that has to stay queued.
        while (MainThreadQueue::Pending() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        // Exactly one completion is waiting and the other request is held by /stall, so leaving
        // the block destroys the client with one callback in each state.
        ASSERT_EQ(MainThreadQueue::Pending(), 1u);
    }
    // Would run the queued callback if destroying the client had not cancelled it.
    MainThreadQueue::Drain();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace gm
