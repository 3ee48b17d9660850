/*
 * Requests an opponent by user id and makes sure the answer passed on has a name.
 */
#include "net/GetEnemyAttackApi.h"

#include "engine/core/Random.h"
#include "engine/http/HttpRequest.h"

namespace gunman {

void GetEnemyAttackApi::Get(std::string userId, std::function<void(const GetOtherResultOb*)> callback) {
    callBack = std::move(callback);
    std::string rest = ApiManager::GetTower4Attack + "&userid=" + gm::HttpRequest::FormEscape(userId);
    PostRequest(ApiManager::ServiceUrl(ApiManager::baseAppUrl(), rest));
}

void GetEnemyAttackApi::Process(const GetOtherResultOb& data) {
    if (!data.otherusername.empty()) {
        Answer(&data);
        return;
    }
    // The answer is const, so the made-up name goes into a copy. That copy is local: the pointer
    // given to Answer is valid only until this function returns.
    GetOtherResultOb named = data;
    named.otherusername = "Player" + std::to_string(gm::Random::Range(1, 1000));
    Answer(&named);
}

} // namespace gunman
