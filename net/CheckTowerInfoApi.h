#pragma once
#include <functional>
#include <string>

#include "net/LoginResultOb.h"
#include "net/ServiceApi.h"

namespace gunman {

// Fetches the player's own base.
class CheckTowerInfoApi : public ServiceApi<CheckTowerInfoApi, LoginResultOb> {
public:
    // The record is valid only during the callback; copy what must be kept.
    void Check(std::string userId, std::function<void(const LoginResultOb*)> callback);
};

} // namespace gunman
