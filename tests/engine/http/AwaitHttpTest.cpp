/*
 * Runs a coroutine that awaits an HTTP reply inside a live scene, against a server on loopback.
 * The test starts the routine on a component, then ticks the scene; a tick drains the main-thread
 * queue, where the finished request arrives, and the routine resumes in a later frame and stores
 * the reply. The tests cover a normal answer, a request that fails without an address, and an
 * owner destroyed while its request is still out.
 */
#include <gtest/gtest.h>

#include "engine/http/AwaitHttp.h"

#include <chrono>
#include <optional>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/routine/Behaviour.h"
#include "support/EngineGlobals.h"
#include "support/LoopbackServer.h"
#include "support/PumpUntil.h"

using namespace std::chrono_literals;

namespace gm {
namespace {

// A component whose routine sends one request and keeps what came back.
class Fetcher : public Behaviour {
public:
    // Empty until the routine has resumed, which is what the tests wait for.
    std::optional<HttpResponse> reply;
    int framesWaited = 0;

    Routine Fetch(HttpRequest request) {
        AwaitHttp pending(std::move(request));
        HttpResponse response = co_await pending;
        reply = std::move(response);
    }
    void Update() override {
        // Counts the updates before the reply; one or more shows the routine really gave up the
        // frame.
        if (!reply) ++framesWaited;
    }
};

class AwaitHttpTest : public test::EngineTest {
protected:
    void SetUp() override {
        Scene::SetActive(&scene_);
        server_.Get("/hello", [](const gm::test::ServedRequest&, gm::test::ServedReply& res) { res.Set("hello", "text/plain"); });
        ASSERT_TRUE(server_.Start());
        fetcher_ = scene_.CreateObject("Fetcher")->AddComponent<Fetcher>();
    }
    void TearDown() override {
        server_.Stop();
    }

    // Steps frames (each drains the main-thread queue) until the routine has its reply.
    bool TickUntilReply(std::chrono::milliseconds limit = 5000ms) {
        // False when the limit passes first, so callers assert it before reading the reply.
        return test::TickUntil(scene_, [this] { return fetcher_->reply.has_value(); }, limit);
    }

    std::string Url(const std::string& path) const { return server_.Url(path); }

    Scene scene_{"AwaitHttp"};
    test::LoopbackServer server_;
    Fetcher* fetcher_ = nullptr;
};

TEST_F(AwaitHttpTest, RoutineResumesWithTheReplyInALaterFrame) {
    fetcher_->StartCoroutine(fetcher_->Fetch(HttpRequest::Get(Url("/hello"))));
    ASSERT_TRUE(TickUntilReply());
    EXPECT_TRUE(fetcher_->reply->ok());
    EXPECT_EQ(fetcher_->reply->status, 200);
    EXPECT_EQ(fetcher_->reply->body, "hello");
    EXPECT_GE(fetcher_->framesWaited, 1);
}

TEST_F(AwaitHttpTest, EmptyUrlFailsAtOnceThroughTheNormalPath) {
    fetcher_->StartCoroutine(fetcher_->Fetch(HttpRequest::Get("")));
    scene_.Tick(1.0f / 60);  // the failure is drained in this frame ...
    scene_.Tick(1.0f / 60);  // ... and the routine resumes in the next
    ASSERT_TRUE(fetcher_->reply.has_value());
    EXPECT_FALSE(fetcher_->reply->ok());
    EXPECT_EQ(fetcher_->reply->error, "offline: no address configured");
}

TEST_F(AwaitHttpTest, DestroyedOwnerNeverReadsTheReply) {
    fetcher_->StartCoroutine(fetcher_->Fetch(HttpRequest::Get(Url("/hello"))));
    // Destroy takes effect by the end of the next tick, after which the handle is empty and
    // fetcher_ must not be used.
    Ref<Fetcher> handle(fetcher_);
    scene_.Destroy(fetcher_->gameObject());
    scene_.Tick(1.0f / 60);
    ASSERT_FALSE(handle);
    // The reply still arrives and is drained; nothing may touch the dead component.
    auto deadline = std::chrono::steady_clock::now() + 2s;
    // Sleeps without draining, so the reply stays in the queue until the ticks below deliver it
    // with the owner already gone.
    while (std::chrono::steady_clock::now() < deadline && MainThreadQueue::Pending() == 0)
        std::this_thread::sleep_for(1ms);
    scene_.Tick(1.0f / 60);
    scene_.Tick(1.0f / 60);
}

} // namespace
} // namespace gm
