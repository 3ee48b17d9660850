/*
 * Copies remotely configured numbers into the stored settings. Apply walks a table that pairs each
 * remote key with its setter, fetches the text, parses it strictly and writes only what parses.
 * Each entry stands alone, so one bad value does not stop the rest. The enemy scaling already
 * stored is not touched; it changes when a class is next matched.
 */
#include "config/DifficultyRemoteValues.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "config/DataConfigFirebase.h"
#include "engine/core/Log.h"

using D = DataConfigFirebase;

namespace {

struct RemoteValue {
    std::string_view key;
    // A plain function pointer is enough because the table's lambdas capture nothing, and it lets
    // the table be constexpr.
    void (*write)(int32_t value);
};

// Everything but the window is stored as a float.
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

std::string_view Trim(std::string_view s) {
    const char* space = " \t\r\n";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // A non-blank character is known to exist here, so the second search succeeds. For "  12\n",
    // first is 2 and the last is 3, giving a length of 2.
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Remote values are whole numbers: read as 64 bits, then narrowed to 32 as the service hands them on.
std::optional<int32_t> WholeNumber(std::string_view key, std::string_view text) {
    text = Trim(text);
    // Empty or blank text counts as not configured and is skipped without a warning.
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "12abc" or "3.5", where from_chars stops early
    // without an error; ec covers text with no digits and values beyond 64 bits.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        gm::Log::Warningf("mysdk: remote value {}='{}' is not a whole number; the stored value stays", key, text);
        return std::nullopt;
    }
    // Keeps the low 32 bits: 4294967297 becomes 1.
    return static_cast<int32_t>(value);
}

} // namespace

// remoteText must hold a callable, as calling an empty std::function throws; it is asked once per
// key, in table order.
void DifficultyRemoteValues::Apply(const std::function<std::string(std::string_view key)>& remoteText) {
    for (const RemoteValue& remote : remoteValues) {
        // The returned string outlives the parsing, and the result is a plain number, so no view
        // into it remains. A stored 0 still counts as a value, because the test is on the
        // optional.
        if (auto value = WholeNumber(remote.key, remoteText(remote.key))) remote.write(*value);
    }
}
