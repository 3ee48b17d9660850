/*
 * Turns a region's advert settings from the remote configuration into stored values and back. Load
 * gives the stored settings, FromRegionRecord lays a record over the settings it is handed, and
 * Store writes the result; handing in a loaded object is what lets absent or refused fields keep
 * their stored values. Interval bands and network steps are stored as text, and their parsers drop
 * bad entries and keep the rest. NeededRequests then picks the number for a level from the bands.
 */
#include "sdk/ObjectAdsCf.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "config/RemoteValueRanges.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTransaction.h"
#include "sdk/GameHelper.h"

namespace gunman {

namespace {

// Empty pieces are kept: "1,,2" gives "1", "" and "2", and an empty text gives one empty piece.
// Callers therefore test for an empty text first, or they would log a bad entry where there is
// none.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Succeeds only when the whole part, less the spaces around it, is an int: " 12 " gives 12, while
// "12a", "+5" and a number too large for int fail. After a failure out may already be changed
// ("12a" leaves 12 in it), so it counts only when the result is true.
bool ReadInt(std::string part, int& out) {
    const size_t first = part.find_first_not_of(' ');
    const size_t last = part.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    part = part.substr(first, last - first + 1);
    const char* end = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(part.data(), end, out);
    return ec == std::errc() && ptr == end;
}

using Json = nlohmann::ordered_json;

std::string StringField(const Json& record, const char* field) {
    // at() throws the JSON library's own exception for a missing field, so callers test contains
    // first.
    const Json& v = record.at(field);
    if (!v.is_string()) throw std::runtime_error(fmt::format("\"{}\" is not a text", field));
    return v.get<std::string>();
}

void Require(const Json& record, const char* field) {
    if (!record.contains(field)) throw std::runtime_error(fmt::format("the record has no \"{}\"", field));
}

} // namespace

ObjectAdsCf ObjectAdsCf::Load() {
    using gm::PlayerPrefs;
    ObjectAdsCf cf;
    // The fallback for each number is the field's own initial value, so with nothing stored the
    // result equals a fresh object.
    cf.fullTotalOfday = PlayerPrefs::GetInt(KEY_FULL_TOTAL, cf.fullTotalOfday);
    cf.fullLevelStart = PlayerPrefs::GetInt(KEY_FULL_LEVEL_START, cf.fullLevelStart);
    cf.fullDeltatime = PlayerPrefs::GetInt(KEY_FULL_DELTATIME, cf.fullDeltatime);
    cf.fullDefaultNumover = PlayerPrefs::GetInt(KEY_FULL_NUMOVER, cf.fullDefaultNumover);
    cf.listIntervalShow = ParseBands(PlayerPrefs::GetString(KEY_FULL_BANDS, ""));
    cf.giftTotalOfday = PlayerPrefs::GetInt(KEY_GIFT_TOTAL, cf.giftTotalOfday);
    cf.giftDeltatime = PlayerPrefs::GetInt(KEY_GIFT_DELTATIME, cf.giftDeltatime);
    cf.typeFullStart = PlayerPrefs::GetInt(KEY_TYPE_FULL_START, cf.typeFullStart);
    cf.countWaitSplash = PlayerPrefs::GetInt(KEY_WAIT_SPLASH, cf.countWaitSplash);
    cf.stepBanner = PlayerPrefs::GetString(KEY_STEP_BANNER, "");
    cf.stepFull = PlayerPrefs::GetString(KEY_STEP_FULL, "");
    cf.stepGift = PlayerPrefs::GetString(KEY_STEP_GIFT, "");
    return cf;
}

// Works on its own copy of cf, so a throw halfway leaves the caller's settings as they were.
ObjectAdsCf ObjectAdsCf::FromRegionRecord(std::string_view code, const Json& record, ObjectAdsCf cf) {
    if (!record.is_object()) throw std::runtime_error("the record is not an object");
    // Presence is checked for all of these before a value is read: a record lacking one is refused
    // whole, while a bad number in one is merely skipped.
    for (const char* field : {"typeBanner", "fullTotalOfday", "fullLevelStart", "defaultFullNumover", "fullDeltatime",
                              "giftTotalOfday", "giftDeltatime"})
        Require(record, field);
    // A number that is not whole or not in its range is refused alone (logged); the field keeps the
    // stored value and the rest of the record applies.
    const std::string owner = fmt::format("region {}", code);
    // target may be a plain number or an optional, and it stays untouched when the field is absent
    // or refused. The range is checked before scaling, in the record's own unit: a fullDeltatime
    // accepted as 30 is kept as 30000. A wider range for a scaled field must still fit after the
    // multiplication.
    const auto number = [&](const char* field, auto& target, int scale = 1) {
        if (!record.contains(field)) return;
        if (const auto value = RemoteValueRanges::FromJson(owner, field, record.at(field))) target = *value * scale;
    };
    number("typeBanner", cf.typeBanner);
    number("fullTotalOfday", cf.fullTotalOfday);
    number("fullLevelStart", cf.fullLevelStart);
    number("defaultFullNumover", cf.fullDefaultNumover);
    number("fullDeltatime", cf.fullDeltatime, 1000);  // seconds, kept as milliseconds
    number("giftTotalOfday", cf.giftTotalOfday);
    number("giftDeltatime", cf.giftDeltatime, 1000);
    // Unlike a bad number, a value that is not a text throws and refuses the whole record. An
    // empty text is accepted and clears the bands, after which NeededRequests answers with the
    // default for all levels.
    if (record.contains("interval_showfull")) cf.listIntervalShow = ParseBands(StringField(record, "interval_showfull"));
    if (record.contains("step_show_banner")) cf.stepBanner = StoredSteps(StringField(record, "step_show_banner"));
    if (record.contains("step_show_full")) cf.stepFull = StoredSteps(StringField(record, "step_show_full"));
    if (record.contains("step_show_gift")) cf.stepGift = StoredSteps(StringField(record, "step_show_gift"));
    // Native adverts are not shown on this device; the field is read so that a bad one is reported.
    if (record.contains("step_show_native")) StringField(record, "step_show_native");
    number("cf_show_splash_wait", cf.countWaitSplash);
    number("cf_open_ad_type", cf.openAdType);
    number("cf_open_ad_showat", cf.openAdShowAt);
    number("cf_open_ad_show_firstopen", cf.openAdShowFirstOpen);
    number("cf_open_ad_deltime", cf.openAdDeltime);
    number("cf_open_ad_level_show", cf.openAdLevelShow);
    number("cf_count_open_show_ads_open", cf.countOpenShowAdsOpen);
    return cf;
}

void ObjectAdsCf::Store() const {
    using gm::PlayerPrefs;
    // One record's values go to the disk together (also when the country arrives late).
    gm::PrefsTransaction save;
    PlayerPrefs::SetInt(KEY_WAIT_SPLASH, countWaitSplash);
    PlayerPrefs::SetString(KEY_STEP_BANNER, stepBanner);
    PlayerPrefs::SetInt(KEY_FULL_TOTAL, fullTotalOfday);
    PlayerPrefs::SetInt(KEY_FULL_LEVEL_START, fullLevelStart);
    PlayerPrefs::SetInt(KEY_FULL_NUMOVER, fullDefaultNumover);
    PlayerPrefs::SetString(KEY_FULL_BANDS, FormatBands(listIntervalShow));
    PlayerPrefs::SetInt(KEY_FULL_DELTATIME, fullDeltatime);
    PlayerPrefs::SetInt(KEY_TYPE_FULL_START, typeFullStart);
    PlayerPrefs::SetString(KEY_STEP_FULL, stepFull);
    PlayerPrefs::SetInt(KEY_GIFT_TOTAL, giftTotalOfday);
    PlayerPrefs::SetInt(KEY_GIFT_DELTATIME, giftDeltatime);
    PlayerPrefs::SetString(KEY_STEP_GIFT, stepGift);
    // These are written only when set. Otherwise the stored value stays, and where nothing was
    // ever stored the reader's own fallback goes on applying.
    if (openAdType) PlayerPrefs::SetInt(GameHelper::KEY_CF_OPEN_TYPE, *openAdType);
    if (openAdLevelShow) PlayerPrefs::SetInt(GameHelper::KEY_CF_OPEN_LEVEL, *openAdLevelShow);
    if (countOpenShowAdsOpen) PlayerPrefs::SetInt(GameHelper::KEY_CF_COUNT_OPEN, *countOpenShowAdsOpen);
    // Has to follow the last Set call, so that the app-open values belong to the same save.
    save.Commit();
}

// Writes the form ParseBands reads: two bands become "1,10,3;11,20,2", and no bands become an
// empty text, which parses back to no bands.
std::string ObjectAdsCf::FormatBands(const std::vector<IntervalLevelShowfull>& bands) {
    std::string text;
    for (const IntervalLevelShowfull& b : bands) {
        if (!text.empty()) text += ';';
        text += fmt::format("{},{},{}", b.startlevel, b.endLevel, b.deltal4Show);
    }
    return text;
}

std::string ObjectAdsCf::StoredSteps(const std::string& text) {
    // A text that already has the mark passes unchanged, so applying this twice adds it once:
    // "1,0" becomes "cir:1,0" and stays so. An empty text stays empty, as the mark alone would no
    // longer read as unset.
    if (text.empty() || text.starts_with("cir:")) return text;
    return "cir:" + text;
}

std::vector<IntervalLevelShowfull> ObjectAdsCf::ParseBands(const std::string& text) {
    std::vector<IntervalLevelShowfull> bands;
    if (text.empty()) return bands;
    for (const std::string& band : Split(text, ';')) {
        const auto parts = Split(band, ',');
        IntervalLevelShowfull b;
        // The size test stands first because the reads after it index three parts. "1,10,3" means
        // 3 for levels 1 to 10. The start must lie strictly below the end, so a one-level band
        // such as "5,5,2" is dropped too.
        if (parts.size() != 3 || !ReadInt(parts[0], b.startlevel) || !ReadInt(parts[1], b.endLevel) ||
            !ReadInt(parts[2], b.deltal4Show) || b.startlevel >= b.endLevel) {
            gm::Log::Warningf("mysdk: interstitial band \"{}\" is dropped", band);
            continue;
        }
        bands.push_back(b);
    }
    return bands;
}

// Gives the network indexes in order of first appearance, the part before "#re:" ahead of the part
// after it. "cir:2,0#re:1,0" gives 2, 0, 1: the second 0 is a repeat and is left out. A text with
// neither mark is read as one plain list.
std::vector<int> ObjectAdsCf::ParseSteps(const std::string& text) {
    std::vector<int> steps;
    std::string circle = text, rest;
    // The mark must go before the split; otherwise the first piece would be "cir:2", fail to read
    // as a number, and that network would be lost.
    if (circle.starts_with("cir:")) circle = circle.substr(4);
    if (const size_t re = circle.find("#re:"); re != std::string::npos) {
        rest = circle.substr(re + 4);
        circle = circle.substr(0, re);
    }
    for (const std::string* list : {&circle, &rest}) {
        // Without "#re:" rest is empty, and splitting it would log a skipped step that nobody
        // sent.
        if (list->empty()) continue;
        for (const std::string& part : Split(*list, ',')) {
            int index = 0;
            // ReadInt runs first, so index is compared only once it holds a complete number.
            if (!ReadInt(part, index) || index < 0)
                gm::Log::Warningf("mysdk: network step \"{}\" is skipped", part);
            else if (std::find(steps.begin(), steps.end(), index) == steps.end())
                steps.push_back(index);
        }
    }
    return steps;
}

int ObjectAdsCf::NeededRequests(int level) const {
    // Both ends belong to a band, and the first match in list order wins, so the order matters
    // where bands overlap. With "1,10,3;10,20,2" level 10 gets 3, level 11 gets 2, and level 21
    // falls through to the default.
    for (const IntervalLevelShowfull& band : listIntervalShow)
        if (band.startlevel <= level && level <= band.endLevel) return band.deltal4Show;
    return fullDefaultNumover;
}

} // namespace gunman
