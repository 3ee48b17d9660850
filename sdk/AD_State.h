#pragma once
// What an advert callback is told.
#include <cstdint>
#include <functional>

namespace gunman {

enum class AD_State : int32_t {
    AD_NONE = 0,
    AD_LOAD_FAIL = 1,    // loading failed, or loading is not allowed now
    AD_LOAD_OK = 2,
    AD_SHOW_FAIL = 3,
    AD_SHOW = 4,         // the full-screen advert opened
    AD_REWARD_FAIL = 5,  // closed without the reward, or failed to show
    AD_REWARD_OK = 6,
    AD_CLOSE = 7,        // the full-screen advert closed
};

using AdCallBack = std::function<void(AD_State)>;

} // namespace gunman
