#pragma once
// Sends a request and lets a routine wait for its reply:
//
//   AwaitHttp reply(HttpRequest::Get(url));
//   HttpResponse response = co_await reply;
//
// The request leaves at construction; the routine resumes in the first frame after the reply was
// drained on the main thread. Name the awaitable before awaiting it (it has a destructor). A routine
// stopped meanwhile simply never reads the reply.
#include <memory>

#include "engine/http/HttpClient.h"
#include "engine/routine/Routine.h"

namespace gm {

class AwaitHttp {
public:
    explicit AwaitHttp(HttpRequest request, HttpClient& client = HttpClient::Default());

    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) noexcept;
    HttpResponse await_resume();

private:
    struct Reply {
        std::shared_ptr<RoutineSignal> arrived = std::make_shared<RoutineSignal>();
        HttpResponse response;
    };
    std::shared_ptr<Reply> reply_;
};

} // namespace gm
