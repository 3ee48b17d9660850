#pragma once
// A mark on the floor that tells where a boss's attack will strike, shown through the attack's
// wind-up: a disc where a lunge, a dash or a lob comes down, or a line along a thrust or a bolt's way.
// It closes in from startScale to endScale as the strike nears, and stays put on the floor while the
// boss it hangs under moves. Its look is its object's mesh and these fields, all content: a disc is a
// flat cylinder round the origin, a line a flat box reaching one unit forward from it.
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gunman {

class WindUpMark : public gm::Component {
public:
    float startScale = 1.6f;
    float endScale = 1;
    // Above the floor, so the mark never flickers into it.
    float lift = 0.03f;
    // Rides under its boss: a ring of its reach, a line out along its heading, kept the length it
    // was shown with. Otherwise it stays where it was put while the boss moves.
    bool followParent = false;

    // On the floor at `at` (its height is the floor's), `progress` 0..1 through the wind-up.
    void Show(const gm::Vec3& at, float progress);
    // A line on the floor from `from` to `to`.
    void ShowLine(const gm::Vec3& from, const gm::Vec3& to, float progress);
    // The same, timed by the mark itself: it closes in over `seconds`, then goes.
    void Hold(const gm::Vec3& at, float seconds);
    void HoldLine(const gm::Vec3& from, const gm::Vec3& to, float seconds);
    void Hide();
    bool Shown() const;

    void Update() override;
    void LateUpdate() override { Place(); }
    void Describe(gm::Fields& f) override;

private:
    void Set(const gm::Vec3& from, const gm::Vec3& to, bool line, float progress);
    void Place();
    void BeginHold(float seconds);

    gm::Vec3 from_{0};
    gm::Vec3 to_{0};
    bool line_ = false;
    float progress_ = 0;
    float hold_ = 0;  // the self-timed span; 0 while the boss drives the progress
    float held_ = 0;
};

} // namespace gunman
