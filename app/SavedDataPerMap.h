#pragma once
// --keep-saved-data-per-map DIR: at the first load of each map in the run, a copy of the whole saved
// data as it stood when that load began (before the map's scene set itself up) is kept as
// DIR/map-<N>.db. `gunman balance` starts its attempts at a map from these copies of a real climb.
#include <memory>
#include <set>
#include <string>

#include "engine/core/Event.h"

namespace gm {
class SqlitePreferenceStore;
}

namespace gunman {

class SavedDataPerMap {
public:
    SavedDataPerMap(std::shared_ptr<gm::SqlitePreferenceStore> store, std::string dir);
    ~SavedDataPerMap();
    SavedDataPerMap(const SavedDataPerMap&) = delete;
    SavedDataPerMap& operator=(const SavedDataPerMap&) = delete;

    // False (and the reason logged) when DIR cannot be made.
    bool Ready() const { return ready_; }

private:
    // Which map a scene is known only once it is built, and by then it has changed the saved data (the
    // difficulty's classifier, the wrap): every "Game" load is copied before, and kept after when its
    // map is new to the run.
    void BeforeLoad(const std::string& scene);
    void AfterLoad(const std::string& scene);

    std::shared_ptr<gm::SqlitePreferenceStore> store_;
    std::string dir_;
    bool ready_ = false;
    bool pending_ = false;  // a copy waits for its scene
    std::set<int> kept_;
    gm::ListenerId loading_ = 0, loaded_ = 0;
};

} // namespace gunman
