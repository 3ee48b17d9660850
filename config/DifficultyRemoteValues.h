#pragma once
// Copies the difficulty and money values of a fetched remote configuration into the store.
// The remote configuration step calls Apply after each successful fetch.
#include <functional>
#include <string>
#include <string_view>

namespace gunman {

class DifficultyRemoteValues {
public:
    // remoteText gives a value's text by key, empty when the remote side did not send it. Missing and
    // empty values are skipped, and so are values that are not whole numbers within their key's range
    // (RemoteValueRanges, each logged): the stored value stays. The keys are read in the
    // order "MoneyPlusInLevel", the five "TotalCountPlayerDie…", the five "PercentTypePlayer…",
    // "TotalLevelPass".
    static void Apply(const std::function<std::string(std::string_view key)>& remoteText);
};

} // namespace gunman
