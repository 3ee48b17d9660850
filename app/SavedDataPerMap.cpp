/*
 * Copies the saved data to next.db before each load of the game scene; once the scene is loaded
 * and GameManager tells which map it is, the copy is renamed to that map's file or deleted.
 * pending_ links the two listeners, so AfterLoad acts only on a copy that BeforeLoad completed.
 */
#include "app/SavedDataPerMap.h"

#include <filesystem>

#include <fmt/format.h>

#include "base/SceneNames.h"
#include "engine/core/Log.h"
#include "engine/core/PrivateFolder.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/GameManager.h"

namespace gunman {

namespace fs = std::filesystem;

SavedDataPerMap::SavedDataPerMap(std::shared_ptr<gm::SqlitePreferenceStore> store, std::string dir)
    : store_(std::move(store)), dir_(std::move(dir)) {
    if (std::string error; !gm::PrivateFolder::Ensure(dir_, error)) {
        gm::Log::Errorf("Cannot make the folder {} for the copies of the saved data: {}", dir_, error);
        return;
    }
    ready_ = true;
    loading_ = gm::SceneManager::sceneLoading().Add([this](const std::string& scene) { BeforeLoad(scene); });
    loaded_ = gm::SceneManager::sceneLoaded().Add([this](const std::string& scene) { AfterLoad(scene); });
}

SavedDataPerMap::~SavedDataPerMap() {
    gm::SceneManager::sceneLoading().Remove(loading_);
    gm::SceneManager::sceneLoaded().Remove(loaded_);
    std::error_code ec;
    fs::remove(fs::path(dir_) / "next.db", ec);
}

void SavedDataPerMap::BeforeLoad(const std::string& scene) {
    // Cleared first, so that a failed copy or another scene's load cannot leave AfterLoad using an
    // older next.db.
    pending_ = false;
    if (scene != scenes::kGame) return;
    std::string error;
    if (!store_->CopyTo((fs::path(dir_) / "next.db").string(), error)) {
        gm::Log::Errorf("Cannot copy the saved data before the scene loads: {}", error);
        return;
    }
    pending_ = true;
}

void SavedDataPerMap::AfterLoad(const std::string& scene) {
    if (!pending_ || scene != scenes::kGame) return;
    pending_ = false;
    const fs::path next = fs::path(dir_) / "next.db";
    const int map = GameManager::loadedMapIndex;
    std::error_code ec;
    // A map already in kept_ keeps its first copy: a second load of map 3 deletes next.db and
    // leaves map-3.db alone.
    if (map < 0 || kept_.contains(map)) {
        fs::remove(next, ec);
        return;
    }
    const fs::path kept = fs::path(dir_) / fmt::format("map-{}.db", map);
    fs::rename(next, kept, ec);
    if (ec) {
        gm::Log::Errorf("Cannot keep the saved data of map {} as {}: {}", map, kept.string(), ec.message());
        return;
    }
    // Recorded only after the rename succeeded, so a failed one is tried again at the map's next
    // load.
    kept_.insert(map);
    gm::Log::Infof("Saved data at the first load of map {} kept as {}", map, kept.string());
}

} // namespace gunman
