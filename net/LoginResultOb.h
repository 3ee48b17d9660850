#pragma once
// A player's profile and base, as login and the base lookup return it.
#include <vector>

#include "net/ApiRecordReader.h"
#include "net/BaseBuildingOb.h"

namespace gunman {

struct LoginResultOb {
    int status = 0;
    int currentcoin = 0;
    int coinlost = 0;
    int attack = 0;
    std::vector<BaseBuildingOb> playerbuilding;

    void Read(ApiRecordReader& r);
};

} // namespace gunman
