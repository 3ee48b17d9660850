#include "config/RemoteValueRanges.h"

#include <charconv>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace gunman {

namespace {

using Kind = RemoteValueRanges::Kind;

constexpr int kManyLevels = 100000;
constexpr int kDay = 24 * 60 * 60;  // seconds

constexpr RemoteValueRanges::Range kRanges[] = {
    // The difficulty and money values (top-level keys of the document).
    {"MoneyPlusInLevel", Kind::Money, 0, 50},  // added to each coin's 5
    {"TotalCountPlayerDieVeryEasy", Kind::Count, 0, 1000},
    {"TotalCountPlayerDieEasy", Kind::Count, 0, 1000},
    {"TotalCountPlayerDieMedium", Kind::Count, 0, 1000},
    {"TotalCountPlayerDieHard", Kind::Count, 0, 1000},
    {"TotalCountPlayerDieVeryHard", Kind::Count, 0, 1000},
    {"PercentTypePlayerVeryEasy", Kind::Percent, -90, 300},
    {"PercentTypePlayerEasy", Kind::Percent, -90, 300},
    {"PercentTypePlayerMedium", Kind::Percent, -90, 300},
    {"PercentTypePlayerHard", Kind::Percent, -90, 300},
    {"PercentTypePlayerVeryHard", Kind::Percent, -90, 300},
    {"TotalLevelPass", Kind::Count, 0, 1000},  // won levels between two classifications
    // The fields of an advert region record ("ads_region_android").
    {"typeBanner", Kind::Choice, 0, 9},
    {"fullTotalOfday", Kind::Count, 0, kManyLevels},
    {"fullLevelStart", Kind::Count, 0, kManyLevels},
    {"defaultFullNumover", Kind::Count, 0, 1000},
    {"fullDeltatime", Kind::Seconds, 0, kDay},
    {"giftTotalOfday", Kind::Count, 0, kManyLevels},
    {"giftDeltatime", Kind::Seconds, 0, kDay},
    {"cf_show_splash_wait", Kind::Seconds, 0, 600},
    {"cf_open_ad_type", Kind::Choice, 0, 9},  // 0: the device's own app-open advert, else an interstitial
    {"cf_open_ad_showat", Kind::Count, -1, kManyLevels},  // -1 leaves the device's advert as it is
    {"cf_open_ad_show_firstopen", Kind::Choice, 0, 1},
    {"cf_open_ad_deltime", Kind::Seconds, 0, kDay},
    {"cf_open_ad_level_show", Kind::Count, 0, kManyLevels},
    {"cf_count_open_show_ads_open", Kind::Count, -1, kManyLevels},  // below 1: no app-open adverts
    // The update prompt ("cf_game_update_android"): 1 offers it, 2 insists, anything else shows nothing.
    {"status", Kind::Choice, 0, 9},
};

constexpr std::string_view KindName(Kind kind) {
    switch (kind) {
    case Kind::Percent: return "a percentage";
    case Kind::Money: return "money";
    case Kind::Count: return "a count";
    case Kind::Seconds: return "seconds";
    case Kind::Choice: return "a choice";
    }
    return "a number";
}

std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The number a text holds, written as an integer or a decimal; nullopt when it is no finite number.
std::optional<double> NumberIn(std::string_view text) {
    const std::optional<double> value = gm::ReadDecimal(Trim(text));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

// A number of a JSON value: a JSON number, or a number written as text.
std::optional<double> NumberIn(const nlohmann::ordered_json& value) {
    if (value.is_string()) return NumberIn(std::string_view(value.get_ref<const std::string&>()));
    if (value.is_number()) return value.get<double>();
    return std::nullopt;
}

// The whole number in the key's range, else nullopt with why.
std::optional<int> Checked(std::string_view key, std::optional<double> value, std::string& why) {
    if (!value || std::trunc(*value) != *value) {
        why = "is not a whole number";
        return std::nullopt;
    }
    const RemoteValueRanges::Range* range = RemoteValueRanges::Find(key);
    if (!range) {
        why = "has no range the game knows";
        return std::nullopt;
    }
    if (*value < range->min || *value > range->max) {
        why = fmt::format("is outside {}..{} ({})", range->min, range->max, KindName(range->kind));
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::optional<int> Logged(std::string_view owner, std::string_view key, std::string_view shown,
                          std::optional<double> value) {
    std::string why;
    const auto taken = Checked(key, value, why);
    if (!taken)
        gm::Log::Warningf("mysdk: {} {}='{}' {}; the stored value stays", owner, key, gm::PrintablePrefix(shown, 80), why);
    return taken;
}

} // namespace

const RemoteValueRanges::Range* RemoteValueRanges::Find(std::string_view key) {
    for (const Range& range : kRanges)
        if (range.key == key) return &range;
    return nullptr;
}

std::optional<int> RemoteValueRanges::FromText(std::string_view owner, std::string_view key, std::string_view text) {
    return Logged(owner, key, text, NumberIn(text));
}

std::optional<int> RemoteValueRanges::FromJson(std::string_view owner, std::string_view key,
                                               const nlohmann::ordered_json& value) {
    if (value.is_string()) return FromText(owner, key, value.get_ref<const std::string&>());
    const std::string shown = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return Logged(owner, key, shown, NumberIn(value));
}

std::optional<int> RemoteValueRanges::Check(std::string_view key, const nlohmann::ordered_json& value, std::string& why) {
    return Checked(key, NumberIn(value), why);
}

} // namespace gunman
