#pragma once
// Asynchronous GET and POST. One worker thread runs every transfer through curl's multi interface, so
// several requests are in flight at once; each completion is posted to MainThreadQueue and its
// callback runs on the main thread at the next drain.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/http/HttpSettings.h"

namespace gm {

class HttpWorker;

class HttpClient {
public:
    using Callback = std::function<void(HttpResponse)>;

    explicit HttpClient(HttpSettings settings = {});
    // Stops the worker and drops every callback not yet run; destroy on the main thread.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client, created on first use.
    static HttpClient& Default();

    // Applies to requests sent afterwards.
    void SetSettings(const HttpSettings& settings);
    HttpSettings Settings() const;

    // Returns at once; onDone runs on the main thread, never inside Send.
    void Send(HttpRequest request, Callback onDone);

private:
    class Callbacks;

    static void Complete(std::shared_ptr<Callbacks> callbacks, std::uint64_t id, HttpResponse response);

    mutable std::mutex settingsMutex_;
    HttpSettings settings_;
    std::atomic<std::uint64_t> nextId_{1};
    std::shared_ptr<Callbacks> callbacks_;
    std::unique_ptr<HttpWorker> worker_;
};

} // namespace gm
