#pragma once
// How well the bot plays. The expert is the bot at its best: it answers every threat the frame it
// appears, steers exactly and never forgets a heart. The lower skills play as people do: a reaction
// time before the stick answers something new, a stick pushed a little off the way meant, dashes
// that come late or not at all, a moment in a meteor's circle before leaving it, hearts left
// behind, and now and then a step into a trap. Each is a named value of the skill's row.
#include <optional>
#include <string>
#include <string_view>

namespace gunman {

struct BotSkill {
    std::string name = "expert";
    double reactionSeconds = 0;    // before a new bullet, blade or boss blow is answered
    double dashLateSeconds = 0;    // a dash comes this much later than the danger that calls for it
    float dashMissChance = 0;      // of a danger that calls for a dash, the share never dashed from
    float aimErrorDegrees = 0;     // spread of the stick's error from the way meant
    double aimHoldSeconds = 0;     // how long one error holds before the thumb settles anew
    double meteorLeaveSeconds = 0; // standing in a meteor's circle before walking out of it
    float forgetHeartsChance = 0;  // of levels where the hearts on the field are not thought of
    double trapCarelessEvery = 0;  // seconds between checks for a careless moment (0: never)
    float trapCarelessChance = 0;  // of those checks, the share that starts one
    double trapCarelessSeconds = 0;  // how long the traps are not minded
    // The diamond weapon is bought once the diamonds pay for it, and the best money weapon owned is
    // carried again when it beats the one in hand.
    bool buysWithDiamonds = false;

    bool IsExpert() const { return name == "expert"; }

    // "novice", "average" or "expert"; none for another word.
    static std::optional<BotSkill> Named(std::string_view name);
    static constexpr const char* kNames = "novice|average|expert";
};

} // namespace gunman
