/*
 * Stores the callback before posting, and sends the escaped user id in the address itself; with no
 * host set, that address is empty.
 */
#include "net/CheckTowerInfoApi.h"

#include "engine/http/HttpRequest.h"

namespace gunman {

void CheckTowerInfoApi::Check(std::string userId, std::function<void(const LoginResultOb*)> callback) {
    callBack = std::move(callback);
    std::string rest = ApiManager::GetTowerInfo + "&userid=" + gm::HttpRequest::FormEscape(userId);
    PostRequest(ApiManager::ServiceUrl(ApiManager::baseAppUrl(), rest));
}

} // namespace gunman
