#pragma once
#include <functional>
#include <string>

#include "net/ApiResultOb.h"
#include "net/ServiceApi.h"

namespace gunman {

// Sends the player's profile text.
class UpdatePlayerApi : public ServiceApi<UpdatePlayerApi, ApiResultOb> {
public:
    void submit(std::string userId, std::string info, std::function<void(const ApiResultOb*)> callback);
};

} // namespace gunman
