#include <gtest/gtest.h>

#include "engine/http/AwaitHttp.h"

#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"

using namespace std::chrono_literals;

namespace gm {
namespace {

// A component whose routine sends one request and keeps what came back.
class Fetcher : public Component {
public:
    std::optional<HttpResponse> reply;
    int framesWaited = 0;

    Routine Fetch(HttpRequest request) {
        AwaitHttp pending(std::move(request));
        HttpResponse response = co_await pending;
        reply = std::move(response);
    }
    void Update() override {
        if (!reply) ++framesWaited;
    }
};

class AwaitHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::Clear();
        Scene::SetActive(&scene_);
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and leave listen blocked for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fetcher_ = scene_.CreateObject("Fetcher")->AddComponent<Fetcher>();
    }
    void TearDown() override {
        server_.stop();
        thread_.join();
        Scene::SetActive(nullptr);
        MainThreadQueue::Clear();
    }

    // Steps frames (each drains the main-thread queue) until the routine has its reply.
    bool TickUntilReply(std::chrono::milliseconds limit = 5000ms) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!fetcher_->reply) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scene_.Tick(1.0f / 60);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    Scene scene_{"AwaitHttp"};
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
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
    Ref<Fetcher> handle(fetcher_);
    scene_.Destroy(fetcher_->gameObject());
    scene_.Tick(1.0f / 60);
    ASSERT_FALSE(handle);
    // The reply still arrives and is drained; nothing may touch the dead component.
    auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline && MainThreadQueue::Pending() == 0)
        std::this_thread::sleep_for(1ms);
    scene_.Tick(1.0f / 60);
    scene_.Tick(1.0f / 60);
}

} // namespace
} // namespace gm
