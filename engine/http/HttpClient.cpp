/*
 * Gives each request an id under which its callback is filed, and hands the worker the id but not
 * the callback. The answer comes back through Complete, which posts to the main thread; there the
 * callback is taken out by id and run.
 */
#include "engine/http/HttpClient.h"

#include <unordered_map>

#include "engine/core/MainThreadQueue.h"
#include "engine/http/internal/HttpWorker.h"

namespace gm {

// Callbacks stay here, on the sending side, until their completion is drained on the main thread, so
// the worker never owns or destroys one. Posted completions share this registry with the client and
// find it closed once the client has shut down.
class HttpClient::Callbacks {
public:
    void Add(std::uint64_t id, Callback callback) {
        std::lock_guard lock(mutex_);
        if (open_) pending_.emplace(id, std::move(callback));
    }

    // Hands each callback out once; empty if there was none or the registry has closed. The caller
    // runs it after the lock is released, so it may send again.
    Callback Take(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        auto it = pending_.find(id);
        if (it == pending_.end()) return {};
        Callback callback = std::move(it->second);
        pending_.erase(it);
        return callback;
    }

    void Close() {
        // Declared before the lock, so the callbacks are destroyed after it is released; their
        // destructors may reach back into this class.
        std::unordered_map<std::uint64_t, Callback> dropped;
        std::lock_guard lock(mutex_);
        open_ = false;
        dropped.swap(pending_);
    }

private:
    std::mutex mutex_;
    bool open_ = true;
    std::unordered_map<std::uint64_t, Callback> pending_;
};

HttpClient::HttpClient(HttpSettings settings)
    : settings_(settings), callbacks_(std::make_shared<Callbacks>()) {
    worker_ = std::make_unique<HttpWorker>([callbacks = callbacks_](std::uint64_t id, HttpResponse response) {
        Complete(callbacks, id, std::move(response));
    });
}

HttpClient::~HttpClient() {
    worker_.reset();
    callbacks_->Close();
}

HttpClient& HttpClient::Default() {
    static HttpClient client;
    return client;
}

void HttpClient::SetSettings(const HttpSettings& settings) {
    std::lock_guard lock(settingsMutex_);
    settings_ = settings;
}

HttpSettings HttpClient::Settings() const {
    std::lock_guard lock(settingsMutex_);
    return settings_;
}

void HttpClient::Send(HttpRequest request, Callback onDone) {
    std::uint64_t id = nextId_++;
    // Filed before the worker knows the id, or a quick answer would find no callback.
    if (onDone) callbacks_->Add(id, std::move(onDone));
    // An empty address fails through the same queue, so onDone still waits for a drain.
    if (request.url.empty()) {
        Complete(callbacks_, id, HttpResponse::Failure(std::string(HttpResponse::kOffline)));
        return;
    }
    worker_->Add(id, std::move(request), Settings());
}

void HttpClient::Complete(std::shared_ptr<Callbacks> callbacks, std::uint64_t id, HttpResponse response) {
    MainThreadQueue::Post([callbacks = std::move(callbacks), id, response = std::move(response)]() mutable {
        if (Callback callback = callbacks->Take(id)) callback(std::move(response));
    });
}

} // namespace gm
