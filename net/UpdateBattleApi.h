#pragma once
#include <functional>
#include <string>

#include "net/ApiResultOb.h"
#include "net/ServiceApi.h"

namespace gunman {

// Sends the result of an attack on another player's base.
class UpdateBattleApi : public ServiceApi<UpdateBattleApi, ApiResultOb> {
public:
    // othercoinlost is accepted for the caller's convenience; the service does not take it.
    void submit(std::string userId, int coin, int attack, std::string otherUserid, int othercoin, int othercoinlost,
                int otherAttack, std::string userwin, std::string otherTowerInfo,
                std::function<void(const ApiResultOb*)> callback);
};

} // namespace gunman
