#pragma once
// The gameplay events reported to the game web service; the value's name travels on the wire.
#include <cstdint>
#include <string>

#include "engine/content/EnumNames.h"

namespace gunman {

enum class MyEventLog : int32_t { play_level, pass_level, lose_level, buy_gun, ads_x2money };

} // namespace gunman

GM_ENUM_NAMES(gunman::MyEventLog, play_level, pass_level, lose_level, buy_gun, ads_x2money)

namespace gunman {

inline const std::string& MyEventLogName(MyEventLog eventLog) {
    return gm::EnumNames<MyEventLog>::Names().at(static_cast<size_t>(eventLog));
}

} // namespace gunman
