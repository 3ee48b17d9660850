#pragma once
// How the simulated advert network behaves: settings.json's "adNetwork" object. Every key is
// optional; the defaults fill every request for banners and rewarded adverts, nine in ten for
// interstitials, and never fail a show.
//   "adNetwork": { "fill": { "interstitial": 1 }, "viewer": { "rewarded": "closeEarly", "earlyS": 2 } }
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gm {

enum class AdKind : int { Banner = 0, Interstitial = 1, Rewarded = 2 };
inline constexpr int kAdKindCount = 3;
// "banner", "interstitial", "rewarded": the keys of the settings and of the run report.
const char* AdKindKey(AdKind kind);

struct AdNetworkSettings {
    // What the scripted viewer of a run without a person does.
    struct Viewer {
        // Unset: true headless, false windowed (a person closes the advert).
        std::optional<bool> autoPlay;
        bool interstitialCloseEarly = false;
        bool rewardedCloseEarly = false;
        double earlyS = 1;
        // The application goes to the background at `at` seconds for `forS` seconds.
        struct Background {
            double at = 0;
            double forS = 0;
        };
        std::vector<Background> backgroundAt;
    };

    bool enabled = true;
    std::optional<uint64_t> seed;  // the run's seed when unset
    int initDelayMs = 500;
    int latencyMinMs = 200;
    int latencyMaxMs = 900;
    std::array<double, kAdKindCount> fill{1.0, 0.9, 1.0};
    std::array<double, kAdKindCount> showFail{0.0, 0.0, 0.0};
    // Per full-screen kind; the banner's entry is unused.
    std::array<double, kAdKindCount> durationS{0.0, 3.0, 5.0};
    Viewer viewer;

    // Reads the object; on a bad value `error` names the key (as "adNetwork.fill.rewarded") and `out`
    // is left unchanged. Unknown keys are logged and ignored.
    static bool Parse(const nlohmann::ordered_json& doc, AdNetworkSettings& out, std::string& error);
};

} // namespace gm
