#pragma once
// One attribution event and its service tokens.
#include <cstdint>
#include <string>

namespace gunman {

// Where an event sits in AdjustHelper::listEvent. Only the first two are in the list and sent.
enum class AdjustEventName : int32_t {
    Show_ads = 0,
    Watch_ads = 1,
    Level_Fail = 2,
    Level_Pass = 3,
    Play_level = 4,
};

struct MyAdjustEvent {
    std::string name;
    std::string TokenAndroid;
    std::string TokenIOS;

    const std::string& getEventToken() const { return TokenAndroid; }
};

} // namespace gunman
