#include "sdk/ObjectAdsCf.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace qelta::sdk {
namespace {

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

bool ReadInt(std::string part, int& out) {
    const size_t first = part.find_first_not_of(' ');
    const size_t last = part.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    part = part.substr(first, last - first + 1);
    const char* end = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(part.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

ObjectAdsCf ObjectAdsCf::Load() {
    using gm::PlayerPrefs;
    ObjectAdsCf cf;
    cf.fullTotalOfday = PlayerPrefs::GetInt(KEY_FULL_TOTAL, cf.fullTotalOfday);
    cf.fullLevelStart = PlayerPrefs::GetInt(KEY_FULL_LEVEL_START, cf.fullLevelStart);
    cf.fullDeltatime = PlayerPrefs::GetInt(KEY_FULL_DELTATIME, cf.fullDeltatime);
    cf.fullDefaultNumover = PlayerPrefs::GetInt(KEY_FULL_NUMOVER, cf.fullDefaultNumover);
    cf.listIntervalShow = ParseBands(PlayerPrefs::GetString(KEY_FULL_BANDS, ""));
    cf.giftTotalOfday = PlayerPrefs::GetInt(KEY_GIFT_TOTAL, cf.giftTotalOfday);
    cf.giftDeltatime = PlayerPrefs::GetInt(KEY_GIFT_DELTATIME, cf.giftDeltatime);
    return cf;
}

std::vector<IntervalLevelShowfull> ObjectAdsCf::ParseBands(const std::string& text) {
    std::vector<IntervalLevelShowfull> bands;
    if (text.empty()) return bands;
    for (const std::string& band : Split(text, ';')) {
        const auto parts = Split(band, ',');
        IntervalLevelShowfull b;
        if (parts.size() != 3 || !ReadInt(parts[0], b.startlevel) || !ReadInt(parts[1], b.endLevel) ||
            !ReadInt(parts[2], b.deltal4Show) || b.startlevel >= b.endLevel) {
            gm::Log::Warningf("mysdk: interstitial band \"{}\" is dropped", band);
            continue;
        }
        bands.push_back(b);
    }
    return bands;
}

std::vector<int> ObjectAdsCf::ParseSteps(const std::string& text) {
    std::vector<int> steps;
    if (text.empty()) return steps;
    for (const std::string& part : Split(text, ',')) {
        int index = 0;
        if (ReadInt(part, index) && index >= 0)
            steps.push_back(index);
        else
            gm::Log::Warningf("mysdk: network step \"{}\" is skipped", part);
    }
    return steps;
}

int ObjectAdsCf::NeededRequests(int level) const {
    for (const IntervalLevelShowfull& band : listIntervalShow)
        if (band.startlevel <= level && level <= band.endLevel) return band.deltal4Show;
    return fullDefaultNumover;
}

} // namespace qelta::sdk
