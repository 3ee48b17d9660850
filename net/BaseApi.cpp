/*
 * Connects a call object to ApiManager: each request method finds the runner, then hands it the
 * request with a callback from Outcome, which later picks onLoadOk or onLoadErr.
 */
#include "net/BaseApi.h"

#include "engine/core/Log.h"
#include "engine/http/HttpResponse.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Printable.h"

namespace gunman {

ApiManager::Result BaseApi::Outcome() {
    // The callback holds a weak pointer, so a pending request does not keep its call object alive.
    // It is already expired here if no shared pointer owns the object, for instance inside a
    // constructor.
    std::weak_ptr<BaseApi> self = weak_from_this();
    if (self.expired()) gm::Log::Error("mysdk: a server call not held by a shared pointer; its answer is dropped");
    return [self](bool ok, std::string text) {
        // The locked pointer keeps the object alive through the handler and the logging after it,
        // even if the handler releases the last other owner.
        std::shared_ptr<BaseApi> api = self.lock();
        if (!api) return;
        if (ok) {
            api->onLoadOk(text);
        } else {
            api->onLoadErr(text);
        }
        if (api->isLogContent)
            gm::Log::Write(!ok && text == gm::HttpResponse::kOffline ? gm::LogLevel::Debug : gm::LogLevel::Info,
                           "mysdk: apicontent=" + gm::PrintablePrefix(text));
    };
}

ApiManager* BaseApi::Runner() {
    if (ApiManager* manager = ApiManager::Instance()) return manager;
    gm::Log::Error("ApiManager == Null");
    // Still a failure of the call, reported like any other and never inside the call itself.
    gm::MainThreadQueue::Post([outcome = Outcome()] { outcome(false, "ApiManager == Null"); });
    return nullptr;
}

void BaseApi::GetRequest(std::string url) {
    // With no runner there is nothing more to do, as Runner has already queued the failure.
    if (ApiManager* manager = Runner()) manager->getRequest(std::move(url), Outcome());
}

void BaseApi::PostRequest(std::string url) {
    if (ApiManager* manager = Runner()) manager->postRequest(std::move(url), Outcome());
}

void BaseApi::PostRequest(std::string url, std::string data) {
    if (ApiManager* manager = Runner()) manager->postRequest(std::move(url), std::move(data), Outcome());
}

void BaseApi::PostRequest(std::string url, std::vector<std::uint8_t> data) {
    if (ApiManager* manager = Runner()) manager->postRequest(std::move(url), std::move(data), Outcome());
}

} // namespace gunman
