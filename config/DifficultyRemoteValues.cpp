/*
 * Drives a fixed table that pairs each remote key with a function storing its value through
 * DataConfigFirebase. Apply walks the table, asks the callback for each text, has
 * RemoteValueRanges turn it into a checked whole number and hands that to the row's function. A
 * new value needs a row here and a range there, since a key without a range is refused.
 */
#include "config/DifficultyRemoteValues.h"

#include <cstdint>

#include "config/DataConfigFirebase.h"
#include "config/RemoteValueRanges.h"

namespace gunman {

using D = DataConfigFirebase;

namespace {

struct RemoteValue {
    std::string_view key;
    // A plain function pointer is enough because the lambdas capture nothing, and it lets the
    // table be constexpr.
    void (*write)(int32_t value);
};

// Everything but the window is stored as a float. Their ranges are RemoteValueRanges'.
constexpr RemoteValue remoteValues[] = {
    {"MoneyPlusInLevel", [](int32_t v) { D::SetMoneyPlusInLvFirebase(static_cast<float>(v)); }},
    {"TotalCountPlayerDieVeryEasy", [](int32_t v) { D::SetTotalCountPlayerDieVeryEasy(static_cast<float>(v)); }},
    {"TotalCountPlayerDieEasy", [](int32_t v) { D::SetTotalCountPlayerDieEasy(static_cast<float>(v)); }},
    {"TotalCountPlayerDieMedium", [](int32_t v) { D::SetTotalCountPlayerDieMedium(static_cast<float>(v)); }},
    {"TotalCountPlayerDieHard", [](int32_t v) { D::SetTotalCountPlayerDieHard(static_cast<float>(v)); }},
    {"TotalCountPlayerDieVeryHard", [](int32_t v) { D::SetTotalCountPlayerDieVeryHard(static_cast<float>(v)); }},
    {"PercentTypePlayerVeryEasy", [](int32_t v) { D::SetPercentTypePlayerVeryEasy(static_cast<float>(v)); }},
    {"PercentTypePlayerEasy", [](int32_t v) { D::SetPercentTypePlayerEasy(static_cast<float>(v)); }},
    {"PercentTypePlayerMedium", [](int32_t v) { D::SetPercentTypePlayerMedium(static_cast<float>(v)); }},
    {"PercentTypePlayerHard", [](int32_t v) { D::SetPercentTypePlayerHard(static_cast<float>(v)); }},
    {"PercentTypePlayerVeryHard", [](int32_t v) { D::SetPercentTypePlayerVeryHard(static_cast<float>(v)); }},
    {"TotalLevelPass", [](int32_t v) { D::SetTotalLevelPassFirebase(v); }},
};

} // namespace

void DifficultyRemoteValues::Apply(const std::function<std::string(std::string_view key)>& remoteText) {
    for (const RemoteValue& remote : remoteValues) {
        const std::string text = remoteText(remote.key);
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;  // not sent: the stored value stays
        // "60.0" is written as 60, while "60.5" gives nullopt and skips only this row; the rows
        // after it still run.
        if (auto value = RemoteValueRanges::FromText("remote value", remote.key, text)) remote.write(*value);
    }
}

} // namespace gunman
