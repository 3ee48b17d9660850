#pragma once
// The player's position in the game: stage (from 1) and level within it (1-5; 0 until the tutorial
// is won). Saved as the compact text {"stage":1,"level":0}.
#include <optional>
#include <string>
#include <string_view>

namespace gunman {

class StageData {
public:
    int stage = 1;
    int level = 1;

    std::string ToJson() const;
    // Empty when the text is not an object with an integer "stage" or "level" member; a missing or
    // unreadable member takes its default (stage 1, level 1).
    // complete (when given) tells whether both members were read.
    static std::optional<StageData> FromJson(std::string_view text, bool* complete = nullptr);
};

} // namespace gunman
