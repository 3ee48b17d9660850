/*
 * Ties a store transaction to an object's lifetime: the constructor begins it, and the first of
 * Commit, Rollback or destruction ends it.
 */
#include "engine/prefs/PrefsTransaction.h"

#include "engine/prefs/PlayerPrefs.h"

namespace gm {

PrefsTransaction::PrefsTransaction() : PrefsTransaction(PlayerPrefs::Shared()) {}

PrefsTransaction::PrefsTransaction(std::shared_ptr<PreferenceStore> store) : store_(std::move(store)) {
    store_->BeginTransaction();
}

PrefsTransaction::~PrefsTransaction() { End(false); }

void PrefsTransaction::Commit() { End(true); }

void PrefsTransaction::Rollback() { End(false); }

void PrefsTransaction::End(bool commit) {
    // After Commit, the destructor's End(false) stops here.
    if (!open_) return;
    open_ = false;
    store_->EndTransaction(commit);
}

} // namespace gm
