/*
 * Resolves a stored key in two passes over one table, so exact keys win over families.
 */
#include "base/SavedKeys.h"

#include <algorithm>

namespace gunman {

namespace SavedKeys {

std::optional<SavedKey> Find(std::string_view key) {
    for (const SavedKey& k : kAll)
        if (!k.numbered && k.key == key) return k;
    for (const SavedKey& k : kAll) {
        // Skips a bare prefix: "INDEX_WEAPON_DATA_3" leaves "3", which the digit test accepts.
        if (!k.numbered || key.size() <= k.key.size() || key.substr(0, k.key.size()) != k.key) continue;
        const std::string_view number = key.substr(k.key.size());
        if (std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return k;
    }
    return std::nullopt;
}

} // namespace SavedKeys

} // namespace gunman
