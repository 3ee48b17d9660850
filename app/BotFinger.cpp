/*
 * Turns directions and button choices into pointer events for the scene's event system. FindStick
 * must succeed before Steer, because it sets the press point from which pushes are measured. Steer
 * keeps one finger down between frames and spreads a dash over several of them, tracked by
 * dashPhase_, while Release ends the hold without a dash. Taps use a second finger.
 */
#include "app/BotFinger.h"

#include "app/BotSight.h"
#include "characters/Joystick.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace gunman {

namespace {

// Separate pointer ids keep a tap from being taken for a move of the held stick.
constexpr int kStickFinger = 0;
constexpr int kTapFinger = 1;

} // namespace

// Sends no pointer-up, it just forgets the hold, so the next Steer presses afresh. The times of
// -10 place the last dash and tap well in the past.
void BotFinger::Reset() {
    stick_ = nullptr;
    held_ = false;
    dashPhase_ = 0;
    lastDash_ = -10;
    lastTap_ = -10;
}

bool BotFinger::FindStick(gm::Scene& scene) {
    Joystick* stick = scene.FindObjectOfType<Joystick>();
    auto* rect = stick ? stick->GetComponent<gm::RectTransform>() : nullptr;
    if (!rect) return false;
    gm::EventSystem& events = scene.Service<gm::EventSystem>();
    const gm::Rect area = rect->ScreenRect();
    // Where a thumb would go: low in the middle first, then anywhere on the stick's area.
    for (float fy : {0.3f, 0.2f, 0.45f, 0.6f, 0.1f, 0.8f})
        for (float fx : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
            // The fractions are of the stick's own rectangle: for one at (0, 0) sized 200 by 100,
            // the first point tried is (100, 30).
            const gm::Vec2 p(area.x + area.width * fx, area.y + area.height * fy);
            gm::GameObject* hit = events.Raycast(p);
            // The ray may hit a child of the stick, so the parents are searched too.
            if (hit && hit->GetComponentInParent<Joystick>() == stick) {
                stick_ = stick;
                press_ = p;
                return true;
            }
        }
    gm::GameObject* cover = events.Raycast(area.center());
    gm::Log::Warningf("Bot: the stick cannot be reached by a finger (covered by {})", cover ? bot::PathOf(*cover) : "nothing");
    stick_ = stick;  // do not search every frame
    press_ = area.center();
    return true;
}

void BotFinger::Steer(gm::Scene& scene, const gm::Vec3& world, bool dash) {
    gm::EventSystem& events = scene.Service<gm::EventSystem>();
    const double now = gm::Time::timeAsDouble();
    // This frame's direction and dash wish are ignored: the finger must lift where it was aimed.
    // The next call finds phase 2, clears it and presses again.
    if (dashPhase_ == 1) {
        // Aimed last frame; lifting the finger now is the flick.
        events.PointerUp(kStickFinger, press_ + gm::Vec2(dashDir_.x, dashDir_.z) * kReach);
        held_ = false;
        dashPhase_ = 2;
        return;
    }
    dashPhase_ = 0;
    if (!held_) {
        events.PointerDown(kStickFinger, press_);
        held_ = true;
    }
    const gm::Vec2 push(world.x, world.z);
    // Short pushes make no dash, which also keeps the division below away from zero. A push of
    // (0.6, 0) is stretched to (1, 0), the full reach.
    if (dash && glm::length(push) > 0.5f) {
        dashDir_ = world;
        lastDash_ = now;
        dashPhase_ = 1;
        events.PointerMove(kStickFinger, press_ + push / glm::length(push) * kReach);
        return;
    }
    // A zero direction brings the finger back to the press point while keeping it down.
    events.PointerMove(kStickFinger, press_ + push * kReach);
}

// A dash aimed on the last frame but not yet flicked is dropped here.
void BotFinger::Release(gm::Scene& scene) {
    if (!held_) return;
    gm::EventSystem& events = scene.Service<gm::EventSystem>();
    // Back to the centre first, so lifting the finger is no flick.
    events.PointerMove(kStickFinger, press_);
    events.PointerUp(kStickFinger, press_);
    held_ = false;
    dashPhase_ = 0;
}

bool BotFinger::Tap(gm::Scene& scene, gm::Button& button) {
    gm::EventSystem& events = scene.Service<gm::EventSystem>();
    // Noted even when the tap fails, and in unscaled time, which runs on while the game is paused.
    lastTap_ = gm::Time::unscaledTime();
    auto* rect = button.GetComponent<gm::RectTransform>();
    const gm::Vec2 c = rect ? rect->ScreenRect().center() : gm::Vec2(0);
    gm::GameObject* hit = rect ? events.Raycast(c) : nullptr;
    if (hit && hit->GetComponentInParent<gm::Button>() == &button) {
        events.Click(c, kTapFinger);
        return true;
    }
    // A finger cannot press what it cannot reach; say so once, and try again later.
    if (coveredLogged_.Get() != &button) {
        // One button is remembered, so a different covered button is logged in its turn.
        coveredLogged_ = &button;
        gm::Log::Warningf("Bot: the button {} cannot be tapped (covered by {})", bot::PathOf(*button.gameObject()),
                          hit ? bot::PathOf(*hit) : "nothing");
    }
    return false;
}

// Unlike Tap, this does not check what lies under the point.
void BotFinger::TapAt(gm::Scene& scene, const gm::Vec2& point) {
    lastTap_ = gm::Time::unscaledTime();
    scene.Service<gm::EventSystem>().Click(point, kTapFinger);
}

} // namespace gunman
