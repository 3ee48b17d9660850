#pragma once
// Preferences held in memory only: the default store of unit tests.
#include <map>
#include <mutex>

#include "engine/prefs/PreferenceStore.h"

namespace gm {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::optional<PrefEntry> Get(std::string_view key) override;
    std::vector<PrefEntry> All() override;
    void BeginTransaction() override;
    void EndTransaction(bool commit) override;

private:
    using Entries = std::map<std::string, PrefEntry, std::less<>>;
    void Put(PrefEntry entry);

    std::recursive_mutex mutex_;
    Entries entries_;
    // The values as they were at the outermost Begin, and how deep the scopes are.
    Entries before_;
    int depth_ = 0;
    bool failed_ = false;
};

} // namespace gm
