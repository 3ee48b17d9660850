/*
 * Runs server requests as routines on one shared component. A public call starts a routine that
 * builds the HTTP request and waits on Send, which turns the reply into one call of the Result
 * callback. The address functions read the settings anew at each call. Instance gives null until
 * Awake has run and again after the live object's OnDestroy.
 */
#include "net/ApiManager.h"

#include "engine/core/Printable.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LoggedId.h"
#include "engine/http/HttpResponse.h"
#include "engine/core/Scene.h"
#include "engine/http/AwaitHttp.h"
#include "engine/platform/Settings.h"

namespace gunman {

GM_REGISTER_COMPONENT(ApiManager)

gm::Ref<ApiManager> ApiManager::instance_;

namespace {

// An empty host stays empty, so that ServiceUrl can still tell it is missing; "host" becomes
// "host/" and "host/" is unchanged.
std::string WithSlash(std::string base) {
    if (!base.empty() && base.back() != '/') base += '/';
    return base;
}

} // namespace

ApiManager* ApiManager::Instance() { return instance_.Get(); }

std::string ApiManager::baseAppUrl() { return WithSlash(gm::Settings::Current().baseAppUrl); }

std::string ApiManager::API_LOG_INSTALL() {
    return ServiceUrl(WithSlash(gm::Settings::Current().installTrackingUrl), "api/trackinginstall?");
}

std::string ApiManager::baseCommonUrl() {
    return ServiceUrl(WithSlash(gm::Settings::Current().baseCommonUrl), "blockservice/");
}

std::string ApiManager::ServiceUrl(const std::string& base, const std::string& rest) {
    return base.empty() ? std::string() : base + rest;
}

void ApiManager::Awake() {
    // A second copy leaves before touching the shared pointer, so the first one stays reachable.
    if (instance_ && instance_.Get() != this) {
        scene().Destroy(gameObject());
        return;
    }
    instance_ = this;
    isLoading = false;
    listApi.clear();
    // Only an object without a parent is marked here to outlive its scene.
    if (!gameObject()->transform().parent()) scene().DontDestroyOnLoad(*gameObject());
}

void ApiManager::OnDestroy() {
    // A discarded copy passes through here too; the check keeps it from clearing the pointer to
    // the live object.
    if (instance_.Get() == this) instance_.Reset();
}

void ApiManager::getRequest(std::string urlget, Result result) {
    StartCoroutine(_getRequest(std::move(urlget), std::move(result)));
}

void ApiManager::postRequest(std::string urlpost, Result result) {
    // The empty std::string selects the form overload, so this posts a form with no content.
    StartCoroutine(_postRequest(std::move(urlpost), std::string(), std::move(result)));
}

void ApiManager::postRequest(std::string urlpost, std::string data, Result result) {
    StartCoroutine(_postRequest(std::move(urlpost), std::move(data), std::move(result)));
}

void ApiManager::postRequest(std::string urlpost, std::vector<std::uint8_t> data, Result result) {
    StartCoroutine(_postRequest(std::move(urlpost), std::move(data), std::move(result)));
}

// The address and callback are taken by value so that the coroutine frame owns them across the
// wait, after the caller's own strings are gone.
gm::Routine ApiManager::_getRequest(std::string url, Result result) {
    gm::Log::Info("mysdk: get request=" + gm::LoggedUrl(url));
    gm::Routine send = Send(gm::HttpRequest::Get(url), std::move(result));
    co_await send;
}

gm::Routine ApiManager::_postRequest(std::string url, std::string data, Result result) {
    gm::Log::Info("mysdk: postRequest=" + gm::LoggedUrl(url));
    gm::Routine send = Send(gm::HttpRequest::PostForm(url, data), std::move(result));
    co_await send;
}

gm::Routine ApiManager::_postRequest(std::string url, std::vector<std::uint8_t> data, Result result) {
    gm::Log::Info("mysdk: postRequest=" + gm::LoggedUrl(url));
    // Building the string from the iterator range copies the bytes unchanged, zero bytes included;
    // they are sent labelled as JSON.
    gm::HttpRequest request = gm::HttpRequest::PostBytes(url, std::string(data.begin(), data.end()),
                                                         {"Content-Type: application/json"});
    gm::Routine send = Send(std::move(request), std::move(result));
    co_await send;
}

// The callback may be empty, and calling an empty std::function throws, hence the test in both
// branches. On failure its text is the error, on success the response body.
gm::Routine ApiManager::Send(gm::HttpRequest request, Result result) {
    gm::AwaitHttp reply(std::move(request));
    gm::HttpResponse response = co_await reply;
    if (!response.ok()) {
        gm::Log::Write(gm::HttpResponse::FailureLevel(response.error), gm::PrintablePrefix(response.error));
        if (result) result(false, response.error);
    } else {
        gm::Log::Info("Form upload complete!");
        if (result) result(true, response.body);
    }
}

} // namespace gunman
