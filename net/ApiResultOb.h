#pragma once
// The plain answer of the game web service.
#include <string>

#include "net/ApiRecordReader.h"

namespace gunman {

struct ApiResultOb {
    std::string message;
    int status = 0;

    void Read(ApiRecordReader& r);
};

} // namespace gunman
