#pragma once
// What an animator reports about a state it plays.
#include <string>
#include <string_view>

namespace gm {

struct AnimatorStateInfo {
    std::string name;
    std::string tag;
    float normalizedTime = 0;  // whole part: loops completed; it keeps counting past 1 when not looping
    float length = 0;          // seconds of one pass at the state's own speed
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
    bool IsTag(std::string_view t) const { return !tag.empty() && tag == t; }
};

} // namespace gm
