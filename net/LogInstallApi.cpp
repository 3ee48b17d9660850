#include "net/LogInstallApi.h"

#include "engine/core/Log.h"
#include "engine/http/HttpResponse.h"
#include "engine/http/HttpRequest.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "net/SdkIdentity.h"

namespace gunman {

void LogInstallApi::check() {
    if (gm::PlayerPrefs::GetInt(KEY_IS_CHECK_INSTALL, 0) > 2) return;
    if (isRequesting) return;
    // Without an install-tracking address the run is offline: nothing to reach.
    std::string base = ApiManager::API_LOG_INSTALL();
    if (base.empty()) return;
    // Offline a request could only fail, and a failure ends the checks of the run: this one waits
    // for the next call (the advertising id's arrival) or the next start.
    if (!gm::NetworkReachability::Reachable(base)) {
        gm::Log::Info("mysdk: check install: no network; not sent");
        return;
    }
    SdkIdentity identity = SdkIdentity::Current();
    if (identity.AdsIdentify.size() < 4) return;

    isRequesting = true;
    std::string url = base;
    url += "package_name=" + gm::HttpRequest::FormEscape(gm::Settings::Current().packageName);
    url += "&idfa=" + gm::HttpRequest::FormEscape(identity.AdsIdentify);
    url += "&country=" + gm::HttpRequest::FormEscape(identity.countryCode);
    GetRequest(std::move(url));
}

void LogInstallApi::onLoadOk(std::string data) {
    // An answer that is JSON but no record (null, a list, a bare value) has recorded nothing.
    const nlohmann::json answer = nlohmann::json::parse(data, nullptr, false);
    if (answer.is_discarded() || answer.is_object()) {
        SingleTonApi::onLoadOk(std::move(data));
        return;
    }
    gm::Log::Warning("mysdk: check install answer is not a record; taken as not recorded");
    Process(LogInstallOb{});
}

void LogInstallApi::Process(const LogInstallOb& data) {
    if (data.status == 1) {
        gm::Log::Info("mysdk: check install ok");
        gm::PlayerPrefs::SetInt(KEY_IS_CHECK_INSTALL, 10);
        return;
    }
    gm::Log::Info("mysdk: check install status err");
    int n = gm::PlayerPrefs::GetInt(KEY_IS_CHECK_INSTALL, 0) + 1;
    gm::PlayerPrefs::SetInt(KEY_IS_CHECK_INSTALL, n);
    if (n > 2) return;
    gm::Log::Info("mysdk: check install re check ischeck=" + std::to_string(n));
    isRequesting = false;
    check();
}

void LogInstallApi::OnError(std::string error) {
    // isRequesting stays set: no further check this run, and the counter is untouched for the next.
    gm::Log::Write(gm::HttpResponse::FailureLevel(error), "mysdk: check install err=" + error);
}

} // namespace gunman
