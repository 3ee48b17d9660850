/*
 * Posts the login as query parameters with no separate body argument; the callback is stored
 * before the request goes out, so the answer finds it in place.
 */
#include "net/LoginApi.h"

#include "engine/http/HttpRequest.h"

namespace gunman {

using gm::HttpRequest;

void LoginApi::login(std::string userId, std::string userName, std::function<void(const LoginResultOb*)> callback) {
    callBack = std::move(callback);
    std::string rest = ApiManager::Login + "platform=" + HttpRequest::FormEscape(platform) +
                       "&deviceid=" + HttpRequest::FormEscape(userId) + "&username=" + HttpRequest::FormEscape(userName);
    PostRequest(ApiManager::ServiceUrl(ApiManager::baseAppUrl(), rest));
}

} // namespace gunman
