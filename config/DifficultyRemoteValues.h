#pragma once
// Copies the difficulty and money values of a fetched remote configuration into the store.
// The remote configuration step calls Apply after each successful fetch.
#include <functional>
#include <string>
#include <string_view>

class DifficultyRemoteValues {
public:
    // remoteText gives a value's text by key, empty when the remote side did not send it. Missing,
    // empty and non-numeric values are skipped, so the stored value stays. The keys are read in the
    // order "MoneyPlusInLevel", the five "TotalCountPlayerDie…", the five "PercentTypePlayer…",
    // "TotalLevelPass".
    static void Apply(const std::function<std::string(std::string_view key)>& remoteText);
};
