/*
 * Shortens identifiers for log lines unless the console level is Trace or Debug. LoggedUrl copies
 * an address up to its '?', then walks the query pair by pair and masks the values whose key is
 * listed.
 */
#include "engine/core/LoggedId.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gm {
namespace {

bool Whole() { return Log::ConsoleLevel() <= LogLevel::Debug; }

std::string Masked(std::string_view id) {
    // At most half is shown, so a short id is not given whole: 20 characters show 4, 6 show 3, 1
    // shows none.
    const size_t shown = std::min<size_t>(4, id.size() / 2);
    return std::string(id.substr(0, shown)) + "…";
}

} // namespace

std::string LoggedId(std::string_view id) { return Whole() || id.empty() ? std::string(id) : Masked(id); }

std::string LoggedUrl(std::string_view url, std::initializer_list<std::string_view> idKeys) {
    const size_t query = url.find('?');
    if (Whole() || query == std::string_view::npos) return std::string(url);
    std::string out(url.substr(0, query + 1));
    std::string_view rest = url.substr(query + 1);
    for (;;) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const size_t eq = pair.find('=');
        // An empty value ("idfa=") is copied as it is, and keys must match exactly, case included.
        const bool secret = eq != std::string_view::npos && eq + 1 < pair.size() &&
                            std::find(idKeys.begin(), idKeys.end(), pair.substr(0, eq)) != idKeys.end();
        out += secret ? std::string(pair.substr(0, eq + 1)) + Masked(pair.substr(eq + 1)) : std::string(pair);
        if (amp == std::string_view::npos) break;
        out += '&';
        rest.remove_prefix(amp + 1);
    }
    return out;
}

} // namespace gm
