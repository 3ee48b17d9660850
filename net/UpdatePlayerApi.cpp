/*
 * Posts the profile text as the body, with only the escaped user id added to the query, after
 * storing the callback for the answer.
 */
#include "net/UpdatePlayerApi.h"

#include "engine/http/HttpRequest.h"

namespace gunman {

void UpdatePlayerApi::submit(std::string userId, std::string info, std::function<void(const ApiResultOb*)> callback) {
    callBack = std::move(callback);
    std::string rest = ApiManager::UpdatePlayerInfo + "&userid=" + gm::HttpRequest::FormEscape(userId);
    PostRequest(ApiManager::ServiceUrl(ApiManager::baseAppUrl(), rest), std::move(info));
}

} // namespace gunman
