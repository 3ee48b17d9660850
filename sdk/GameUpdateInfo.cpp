/*
 * Reads an update offer from remote JSON, keeps it in the preference store and works out whether
 * the prompt is due. FromJson gives a complete offer or throws, so bad input never yields a
 * half-filled one. Store writes the offer and Load reads it back; Due weighs it against this
 * build's version and the record left by MarkShown. That record has keys of its own, so storing a
 * new offer does not erase it.
 */
#include "sdk/GameUpdateInfo.h"

#include <charconv>
#include <chrono>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/RemoteValueRanges.h"
#include "engine/prefs/PlayerPrefs.h"

namespace gunman {

namespace {

using Json = nlohmann::ordered_json;
using gm::PlayerPrefs;

// A text field, or a number written as text; absent is empty.
std::string Text(const Json& value, const char* field) {
    if (!value.contains(field) || value.at(field).is_null()) return {};
    const Json& v = value.at(field);
    if (v.is_string()) return v.get<std::string>();
    // The integer 12 becomes "12", but a fraction is refused: 1.10 sent as a number would read
    // back as 1.1.
    if (v.is_number_integer()) return v.dump();
    throw std::runtime_error(fmt::format("update \"{}\" is not a text", field));
}

// Cuts the first part off the front of s: "1.10" gives "1" and leaves "10". Without a dot the
// whole text is returned and s becomes empty; an empty s keeps giving empty parts, which lets the
// shorter version run on.
std::string_view NextPart(std::string_view& s) {
    const size_t dot = s.find('.');
    std::string_view part = s.substr(0, dot);
    s = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    return part;
}

} // namespace

GameUpdateInfo GameUpdateInfo::FromJson(const Json& value) {
    if (!value.is_object()) throw std::runtime_error("the update is not an object");
    GameUpdateInfo info;
    // One offer: with a status that does not read it is refused whole (the stored offer stays).
    const Json* sent = value.contains("status") ? &value.at("status") : nullptr;
    // A missing, null or empty status leaves the default 0, for which Due answers false.
    if (sent && !sent->is_null() && *sent != "") {
        std::string why;
        const auto status = RemoteValueRanges::Check("status", *sent, why);
        if (!status) throw std::runtime_error("update \"status\" " + why);
        info.status = *status;
    }
    info.version = Text(value, "version");
    info.gameid = Text(value, "gameid");
    info.title = Text(value, "title");
    info.des = Text(value, "des");
    info.link = Text(value, "link");
    return info;
}

GameUpdateInfo GameUpdateInfo::Load() {
    GameUpdateInfo info;
    info.status = PlayerPrefs::GetInt(KEY_STATUS, 0);
    info.version = PlayerPrefs::GetString(KEY_VERSION, "");
    info.gameid = PlayerPrefs::GetString(KEY_GAMEID, "");
    info.title = PlayerPrefs::GetString(KEY_TITLE, "");
    info.des = PlayerPrefs::GetString(KEY_DES, "");
    info.link = PlayerPrefs::GetString(KEY_LINK, "");
    return info;
}

void GameUpdateInfo::Store() const {
    PlayerPrefs::SetString(KEY_VERSION, version);
    PlayerPrefs::SetInt(KEY_STATUS, status);
    PlayerPrefs::SetString(KEY_GAMEID, gameid);
    PlayerPrefs::SetString(KEY_LINK, link);
    PlayerPrefs::SetString(KEY_TITLE, title);
    PlayerPrefs::SetString(KEY_DES, des);
    // Moved on after the values are written, so whoever sees the new number loads the new offer.
    // It is static, which is why a const method can change it.
    ++revision;
}

int GameUpdateInfo::CompareVersions(const std::string& a, const std::string& b) {
    std::string_view x = a, y = b;
    // Runs until both texts are used up, so "1.2" against "1.2.0" compares the missing part as 0
    // and ends equal.
    while (!x.empty() || !y.empty()) {
        const std::string_view px = NextPart(x), py = NextPart(y);
        long long nx = 0, ny = 0;
        const auto rx = std::from_chars(px.data(), px.data() + px.size(), nx);
        const auto ry = std::from_chars(py.data(), py.data() + py.size(), ny);
        // A part is a number only when from_chars used all of it without overflow. If either side
        // fails, the pair compares as text: "10" against "9b" gives -1, because '1' sorts before
        // '9'.
        const bool numx = px.empty() || (rx.ec == std::errc() && rx.ptr == px.data() + px.size());
        const bool numy = py.empty() || (ry.ec == std::errc() && ry.ptr == py.data() + py.size());
        if (numx && numy) {
            if (nx != ny) return nx < ny ? -1 : 1;
        } else if (const int c = px.compare(py); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    return 0;
}

bool GameUpdateInfo::Due(int64_t nowMinutes) const {
    if ((status != 1 && status != 2) || !Newer()) return false;
    if (Forced()) return true;
    if (PlayerPrefs::GetString(KEY_VERSION_SHOWN, "") != version) return true;
    const int64_t shown = PlayerPrefs::GetInt(KEY_TIME_SHOWN, 0);
    // An offer shown at minute 10000 stays quiet at 11439 and is due at 11440. If the clock was
    // set back, the shown time lies in the future, and the offer comes back at once instead of
    // waiting for the clock to catch up.
    return nowMinutes - shown >= kOfferAgainMinutes || nowMinutes < shown;
}

void GameUpdateInfo::MarkShown(int64_t nowMinutes) const {
    PlayerPrefs::SetString(KEY_VERSION_SHOWN, version);
    // Minutes since 1970 are in the tens of millions, far below the int limit.
    PlayerPrefs::SetInt(KEY_TIME_SHOWN, static_cast<int>(nowMinutes));
}

int64_t GameUpdateInfo::NowMinutes() {
    using namespace std::chrono;
    return duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
}

} // namespace gunman
