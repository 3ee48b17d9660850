#pragma once
#include "net/ApiRecordReader.h"

namespace gunman {

// One building of a player's base.
struct BaseBuildingOb {
    int id = 0;
    int level = 0;
    int levellost = 0;

    void Read(ApiRecordReader& r);
};

} // namespace gunman
