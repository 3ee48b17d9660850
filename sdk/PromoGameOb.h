#pragma once
// A game the player is invited to try, and the promotion list the remote configuration stores under
// "cf_my_game_promo": {"games": [{"name", "pkg", "appid", "icon", "link", "des"}, ...]}.
#include <string>
#include <string_view>
#include <vector>

namespace gunman {

struct PromoGameOb {
    std::string name;
    std::string pkg;
    std::string appid;
    std::string icon;
    std::string link;
    std::string des;

    // The games of a stored list that can be shown: a name and an http or https icon. A record that
    // lacks them, and a list that is not readable, are logged and left out.
    static std::vector<PromoGameOb> ReadList(std::string_view text);
};

} // namespace gunman
