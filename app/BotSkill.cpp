#include "app/BotSkill.h"

#include <array>

namespace gunman {

namespace {

// One row per skill below the expert's (whose every slip is none).
struct Row {
    const char* name;
    double reaction, dashLate;
    float dashMiss, aimError;
    double aimHold, meteorLeave;
    float forgetHearts;
    double carelessEvery;
    float carelessChance;
    double carelessFor;
};

constexpr std::array kRows{
    //   name       react  late  miss  aim°  hold  meteor hearts every chance for
    Row{"average", 0.15, 0.08, 0.15f, 8.0f, 0.4, 0.25, 0.25f, 8.0, 0.10f, 0.8},
    Row{"novice", 0.25, 0.15, 0.30f, 15.0f, 0.5, 0.5, 0.50f, 6.0, 0.20f, 1.0},
};

} // namespace

std::optional<BotSkill> BotSkill::Named(std::string_view name) {
    if (name == "expert") return BotSkill{};
    for (const Row& r : kRows) {
        if (name != r.name) continue;
        BotSkill s;
        s.name = r.name;
        s.reactionSeconds = r.reaction;
        s.dashLateSeconds = r.dashLate;
        s.dashMissChance = r.dashMiss;
        s.aimErrorDegrees = r.aimError;
        s.aimHoldSeconds = r.aimHold;
        s.meteorLeaveSeconds = r.meteorLeave;
        s.forgetHeartsChance = r.forgetHearts;
        s.trapCarelessEvery = r.carelessEvery;
        s.trapCarelessChance = r.carelessChance;
        s.trapCarelessSeconds = r.carelessFor;
        s.buysWithDiamonds = true;
        return s;
    }
    return std::nullopt;
}

} // namespace gunman
