#pragma once
// An opponent to attack: the opponent's base plus who the opponent is.
#include <string>

#include "net/LoginResultOb.h"

namespace gunman {

struct GetOtherResultOb : LoginResultOb {
    std::string otheruserid;
    std::string otherusername;
    std::string otheruserdeviceid;
    int type = 0;

    void Read(ApiRecordReader& r);
};

} // namespace gunman
