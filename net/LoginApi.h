#pragma once
#include <functional>
#include <string>

#include "net/LoginResultOb.h"
#include "net/ServiceApi.h"

namespace gunman {

// Signs the player in to the online profile service.
class LoginApi : public ServiceApi<LoginApi, LoginResultOb> {
public:
    std::string platform = "ANDROID";

    void login(std::string userId, std::string userName, std::function<void(const LoginResultOb*)> callback);
};

} // namespace gunman
