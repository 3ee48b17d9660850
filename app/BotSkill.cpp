#include "app/BotSkill.h"

std::optional<BotSkill> BotSkill::Named(std::string_view name) {
    if (name == "expert") return BotSkill{};
    BotSkill s;
    s.name = std::string(name);
    s.buysWithDiamonds = true;
    if (name == "average") {
        s.reactionSeconds = 0.15;
        s.dashLateSeconds = 0.08;
        s.dashMissChance = 0.15;
        s.aimErrorDegrees = 8;
        s.aimHoldSeconds = 0.4;
        s.meteorLeaveSeconds = 0.25;
        s.forgetHeartsChance = 0.25;
        s.trapCarelessEvery = 8;
        s.trapCarelessChance = 0.1;
        s.trapCarelessSeconds = 0.8;
        return s;
    }
    if (name == "novice") {
        s.reactionSeconds = 0.25;
        s.dashLateSeconds = 0.15;
        s.dashMissChance = 0.3;
        s.aimErrorDegrees = 15;
        s.aimHoldSeconds = 0.5;
        s.meteorLeaveSeconds = 0.5;
        s.forgetHeartsChance = 0.5;
        s.trapCarelessEvery = 6;
        s.trapCarelessChance = 0.2;
        s.trapCarelessSeconds = 1.0;
        return s;
    }
    return std::nullopt;
}
