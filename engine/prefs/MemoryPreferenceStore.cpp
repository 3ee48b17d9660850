/*
 * Keeps typed preferences in an ordered map, with one recursive mutex guarding both the map and
 * the transaction state. Setters build a whole entry and hand it to Put; typed getters return the
 * default unless the key exists with the matching type. The outermost BeginTransaction copies the
 * map, and its EndTransaction either drops that copy or puts it back.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace gm {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == PrefType::Int ? static_cast<int>(it->second.intValue) : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == PrefType::Float ? static_cast<float>(it->second.floatValue) : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.type == PrefType::String ? it->second.stringValue : std::string(defaultValue);
}

void MemoryPreferenceStore::Put(PrefEntry entry) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(entry.key);
    // Replacing the whole entry lets a key change type without keeping its old value.
    if (it != entries_.end()) it->second = std::move(entry);
    else entries_.emplace(entry.key, std::move(entry));
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    PrefEntry e;
    e.key = key;
    e.type = PrefType::Int;
    e.intValue = value;
    Put(std::move(e));
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    PrefEntry e;
    e.key = key;
    e.type = PrefType::Float;
    e.floatValue = value;
    Put(std::move(e));
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    PrefEntry e;
    e.key = key;
    e.type = PrefType::String;
    e.stringValue = value;
    Put(std::move(e));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void MemoryPreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::optional<PrefEntry> MemoryPreferenceStore::Get(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::vector<PrefEntry> MemoryPreferenceStore::All() {
    std::lock_guard lock(mutex_);
    std::vector<PrefEntry> out;
    out.reserve(entries_.size());
    // Map order already gives the byte-wise key order callers expect.
    for (auto& [key, entry] : entries_) out.push_back(entry);
    return out;
}

// The mutex has to be recursive, because the owning thread locks it again in each store call
// inside the scope. Begin and End must therefore run on the same thread.
void MemoryPreferenceStore::BeginTransaction() {
    mutex_.lock();  // held until the matching End
    if (depth_++ == 0) {
        before_ = entries_;
        failed_ = false;
    }
}

void MemoryPreferenceStore::EndTransaction(bool commit) {
    if (depth_ <= 0) return;
    // A failure sticks until the outermost End: after an inner End(false), an outer End(true)
    // brings depth_ from 1 to 0 with failed_ still true, so the snapshot is restored.
    failed_ = failed_ || !commit;
    if (--depth_ == 0) {
        if (failed_) entries_ = std::move(before_);
        before_.clear();
    }
    mutex_.unlock();
}

} // namespace gm
