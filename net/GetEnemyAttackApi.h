#pragma once
#include <functional>
#include <string>

#include "net/GetOtherResultOb.h"
#include "net/ServiceApi.h"

namespace gunman {

// Fetches an opponent's base to attack. An opponent without a name gets one ("Player417").
class GetEnemyAttackApi : public ServiceApi<GetEnemyAttackApi, GetOtherResultOb> {
public:
    void Get(std::string userId, std::function<void(const GetOtherResultOb*)> callback);

    void Process(const GetOtherResultOb& data) override;
};

} // namespace gunman
