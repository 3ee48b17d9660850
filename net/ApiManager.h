#pragma once
// The one object that runs every server request as a routine and hands its outcome on as a success
// flag and a text. It lives in the "Loading" scene and survives scene loads; a later copy destroys
// itself at creation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/http/HttpRequest.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Behaviour.h"

namespace gunman {

class BaseApi;

class ApiManager : public gm::Behaviour {
public:
    using Result = std::function<void(bool, std::string)>;

    // The live ApiManager, or null when none exists.
    static ApiManager* Instance();

    bool isLoading = false;
    std::vector<std::shared_ptr<BaseApi>> listApi;

    static inline const std::string API_LOG_EVENT = "savelogs?";
    static inline const std::string API_GIFT_CODE = "checkgiftcode?";
    static inline const std::string Login = "servicelogin?";
    static inline const std::string UpdatePlayerInfo = "serviceupdatemyinfo?";
    static inline const std::string GetTowerInfo = "servicegetmytowerinfo?";
    static inline const std::string GetTower4Attack = "servicegetotherplayer?";
    static inline const std::string UpdateBattleInfo = "serviceupdateotherplayertower?";

    // The service addresses: the settings' host parts (a missing final "/" is added) with their fixed
    // paths. Empty means offline.
    static std::string baseAppUrl();
    static std::string API_LOG_INSTALL();
    static std::string baseCommonUrl();
    // base + rest, or empty (offline: the request then fails at once) when base is empty.
    static std::string ServiceUrl(const std::string& base, const std::string& rest);

    void Awake() override;
    void OnDestroy() override;

    void getRequest(std::string urlget, Result result);
    void postRequest(std::string urlpost, Result result);
    void postRequest(std::string urlpost, std::string data, Result result);
    void postRequest(std::string urlpost, std::vector<std::uint8_t> data, Result result);

    template <class T>
    std::shared_ptr<T> checkApi() const {
        for (const auto& api : listApi)
            if (isOfType<T>(api.get())) return std::static_pointer_cast<T>(api);
        return nullptr;
    }

    template <class T, class V>
    static bool isOfType(const V* va) {
        return dynamic_cast<const T*>(va) != nullptr;
    }

private:
    gm::Routine _getRequest(std::string url, Result result);
    gm::Routine _postRequest(std::string url, std::string data, Result result);
    gm::Routine _postRequest(std::string url, std::vector<std::uint8_t> data, Result result);
    gm::Routine Send(gm::HttpRequest request, Result result);

    static gm::Ref<ApiManager> instance_;
};

} // namespace gunman
