#include "engine/http/AwaitHttp.h"

namespace gm {

AwaitHttp::AwaitHttp(HttpRequest request, HttpClient& client) : reply_(std::make_shared<Reply>()) {
    // The callback owns the reply, so it stays valid however long the routine lives.
    client.Send(std::move(request), [reply = reply_](HttpResponse response) {
        reply->response = std::move(response);
        reply->arrived->Fire();
    });
}

bool AwaitHttp::await_ready() const noexcept { return reply_->arrived->fired; }

void AwaitHttp::await_suspend(Routine::Handle h) noexcept {
    WaitForSignal wait(reply_->arrived);
    wait.await_suspend(h);
}

HttpResponse AwaitHttp::await_resume() { return std::move(reply_->response); }

} // namespace gm
