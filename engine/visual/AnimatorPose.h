#pragma once
// How the renderer moves a primitive body from its animator's state: the shapes have no bones, so a
// state becomes a small whole-body motion — a bob while idle, a bouncing lean while running, a lunge
// on attack, a recoil when hit, a stretch while dashing, a fall on death, a hop on a win, and for
// doors a sink into the floor on opening. A state is of the kind whose list holds a prefix of its
// name (case ignored); any other state poses as idle.
//
// An animated object is posed whole only when it (or a node above it) carries an AnimatorPose (the
// doors); characters carry a ModelRenderer, whose joints pose instead.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gm {

// The motion settings, a plain record: the state names also sort a model's states into kinds.
struct PoseStyle {
    enum class Kind { Idle, Run, Attack, Hit, Dash, Die, Win, Open, Close };

    // A pose in the animated node's own axes; the pivot is the node's origin (the character's feet).
    struct Pose {
        Vec3 offset{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
        Mat4 Matrix() const { return math::TRS(offset, rotation, scale); }
    };

    std::vector<std::string> runStates{"Run", "Walk", "Move"};
    std::vector<std::string> attackStates{"Attack", "Shoot", "Shot", "Fire", "Throw", "Slash", "Skill"};
    std::vector<std::string> hitStates{"Hit", "Hurt", "Damage"};
    std::vector<std::string> dashStates{"Dash", "Roll"};
    std::vector<std::string> dieStates{"Die", "Death", "Dead"};
    std::vector<std::string> winStates{"Win", "Victory", "Dance"};
    std::vector<std::string> openStates{"Open"};
    std::vector<std::string> closeStates{"Close"};
    float bobHeight = 0.04f;
    float runBounce = 0.12f;
    float runStepsPerSecond = 3.2f;
    float lungeDistance = 0.3f;
    float recoilDistance = 0.18f;
    float dashStretch = 1.35f;
    float openDepth = 2.6f;  // how far an opening door sinks

    Kind KindOf(std::string_view state) const;
    // time: game time in seconds (for the loops that run on their own); normalizedTime: the state's.
    Pose Evaluate(std::string_view state, float normalizedTime, float time) const;

    void Describe(Fields& f);
};

class AnimatorPose : public Component {
public:
    PoseStyle style;
    void Describe(Fields& f) override { style.Describe(f); }
};

} // namespace gm
