#pragma once
// The bot's fingers on the screen: one thumb on the on-screen stick (held, pushed, flicked for a
// dash, lifted) and one that taps buttons. They go only where a finger can: a tap reaches a button
// only when nothing covers its middle, as a person's would.
#include "characters/Joystick.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gm {
class Button;
class Scene;
} // namespace gm

namespace gunman {

class BotFinger {
public:
    // The stick is pushed this far (pixels): full speed, and past the flick distance.
    static constexpr float kReach = 100;

    // Looks for a spot on the stick a thumb reaches; false when there is no stick.
    bool FindStick(gm::Scene& scene);
    bool HasStick() const { return static_cast<bool>(stick_); }
    // The stick is to be looked for again (after an advert or a new level).
    void LoseStick() { stick_ = nullptr; }
    // Pushes the stick towards a direction on the ground (length up to 1), or flicks it that way.
    void Steer(gm::Scene& scene, const gm::Vec3& world, bool dash);
    // Brings the thumb back to the middle and lifts it.
    void Release(gm::Scene& scene);
    // A tap at the button's middle; false, with a log line, when something else is on top there.
    bool Tap(gm::Scene& scene, gm::Button& button);
    // A tap at a point of the screen, whatever is there.
    void TapAt(gm::Scene& scene, const gm::Vec2& point);

    // Game time of the last dash; unscaled time of the last tap (the shop holds the game's time).
    double lastDash() const { return lastDash_; }
    double lastTap() const { return lastTap_; }
    // A new level: nothing held, nothing tapped yet.
    void Reset();

private:
    gm::Ref<Joystick> stick_;
    gm::Vec2 press_{0, 0};
    bool held_ = false;
    int dashPhase_ = 0;  // 1: aimed this frame, 2: released this frame
    gm::Vec3 dashDir_{0};
    double lastDash_ = -10;
    double lastTap_ = -10;
    gm::Ref<gm::Button> coveredLogged_;  // the covered button last reported, so it is said once
};

} // namespace gunman
