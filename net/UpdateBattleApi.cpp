/*
 * Posts a battle result: both players' ids, coins and attack values go in the query, the other
 * player's tower text in the body. The callback is stored before the request starts.
 */
#include "net/UpdateBattleApi.h"

#include <fmt/format.h>

#include "engine/http/HttpRequest.h"

namespace gunman {

using gm::HttpRequest;

void UpdateBattleApi::submit(std::string userId, int coin, int attack, std::string otherUserid, int othercoin,
                             int othercoinlost, int otherAttack, std::string userwin, std::string otherTowerInfo,
                             std::function<void(const ApiResultOb*)> callback) {
    callBack = std::move(callback);
    std::string base = ApiManager::baseAppUrl();
    std::string url = fmt::format("{0}{1}&userid={2}&coin={3}&attack={4}&otheruserid={5}&othercoin={6}&otherattack={7}&useridwin={8}",
                                  base, ApiManager::UpdateBattleInfo, HttpRequest::FormEscape(userId), coin, attack,
                                  HttpRequest::FormEscape(otherUserid), othercoin, otherAttack,
                                  HttpRequest::FormEscape(userwin));
    // The formatted text is non-empty even without a base address, so the offline case has to be
    // turned back into an empty URL here.
    PostRequest(base.empty() ? std::string() : std::move(url), std::move(otherTowerInfo));
}

} // namespace gunman
