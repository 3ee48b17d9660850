#pragma once
// The update prompt as the remote configuration describes it ("cf_game_update_android"), kept in the
// preference store, and when to show it: status 1 offers the update (the player may answer later),
// status 2 asks for it at every level; either only while the remote version is above this build's.
// An offer the player put off comes back a day later.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "base/SavedKeys.h"
#include "base/Version.h"

namespace gunman {

struct GameUpdateInfo {
    static inline const std::string KEY_VERSION = SavedKeys::kUpdateVersion.str();
    static inline const std::string KEY_STATUS = SavedKeys::kUpdateStatus.str();
    static inline const std::string KEY_GAMEID = SavedKeys::kUpdateGameid.str();
    static inline const std::string KEY_LINK = SavedKeys::kUpdateLink.str();
    static inline const std::string KEY_TITLE = SavedKeys::kUpdateTitle.str();
    static inline const std::string KEY_DES = SavedKeys::kUpdateDes.str();
    // The version last shown and when (minutes since 1970).
    static inline const std::string KEY_VERSION_SHOWN = SavedKeys::kUpdateVersionShown.str();
    static inline const std::string KEY_TIME_SHOWN = SavedKeys::kUpdateTimeShown.str();

    // This build's version, compared with the remote "version".
    static inline const std::string kBuildVersion = GameVersion();
    // Minutes before an offer put off with "LATER" comes back.
    static constexpr int64_t kOfferAgainMinutes = 24 * 60;

    // Moves on each time a fetch stores an update, so the prompt knows to look again.
    static inline int revision = 0;

    int status = 0;
    std::string version;
    std::string gameid;
    std::string title;
    std::string des;
    std::string link;

    // Throws std::runtime_error naming the field when the value is not an object of the fields.
    static GameUpdateInfo FromJson(const nlohmann::ordered_json& value);
    static GameUpdateInfo Load();
    void Store() const;

    // Dotted versions compared part by part as numbers ("1.10" > "1.9"; a missing part is 0). A part
    // that is not a number compares as text.
    static int CompareVersions(const std::string& a, const std::string& b);
    bool Newer() const { return CompareVersions(version, kBuildVersion) > 0; }
    bool Forced() const { return status == 2; }
    // Whether the stored prompt is due now.
    bool Due(int64_t nowMinutes) const;
    // Remembers that the prompt was shown now.
    void MarkShown(int64_t nowMinutes) const;
    static int64_t NowMinutes();
};

} // namespace gunman
