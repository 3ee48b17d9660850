#pragma once
// Saved values by key: integers, floats and strings. Every write is committed when the call returns,
// unless it is made inside a transaction (see PrefsTransaction), whose writes are committed together
// or not at all. Implementations are safe to call from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

enum class PrefType { Int, Float, String };

// "int", "float", "string": the names `gunman prefs list` prints.
constexpr std::string_view PrefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    return "int";
}

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    long long intValue = 0;   // Int
    double floatValue = 0;    // Float (holds a float's value exactly)
    std::string stringValue;  // String
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // A key that holds another type reads as the default.
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    virtual std::optional<PrefEntry> Get(std::string_view key) = 0;
    virtual std::vector<PrefEntry> All() = 0;  // sorted by key (byte order)

    // A transaction: the writes between Begin and the outermost End(true) are committed as one; End(false),
    // or a process that ends first, leaves the store as it was before Begin. Scopes nest (an inner End
    // only closes its scope; a rolled-back inner scope rolls back the whole). Reads inside see the
    // transaction's writes; other threads wait for its end. Use PrefsTransaction rather than these.
    virtual void BeginTransaction() = 0;
    virtual void EndTransaction(bool commit) = 0;

    // Writes the store took but its file refused when they were made (a read-only file, a full disk):
    // the values are held in memory, and written later should the file take writes again. 0 for a
    // store that keeps everything.
    virtual std::uint64_t UnsavedWrites() const { return 0; }
};

} // namespace gm
