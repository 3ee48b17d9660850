#pragma once
// A scope whose preference writes are saved together or not at all:
//
//     gm::PrefsTransaction save;
//     gm::PlayerPrefs::SetInt("A", 1);
//     gm::PlayerPrefs::SetString("B", "x");
//     save.Commit();
//
// A scope that ends without Commit() (an early return, an exception) rolls its writes back, and a
// process that ends inside it leaves the store as it was before. Scopes nest: an inner Commit() only
// closes the inner scope, and the outermost one decides. Other threads' store calls wait for the end.
#include <memory>

namespace gm {

class PreferenceStore;

class PrefsTransaction {
public:
    // On the store the game uses now (PlayerPrefs).
    PrefsTransaction();
    explicit PrefsTransaction(std::shared_ptr<PreferenceStore> store);
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    void Commit();
    // Ends the scope now, its writes undone.
    void Rollback();

private:
    void End(bool commit);

    std::shared_ptr<PreferenceStore> store_;
    bool open_ = true;
};

} // namespace gm
