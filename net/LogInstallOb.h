#pragma once
// The install-tracking service's answer: status 1 means the installation is recorded.
#include <string>

#include "net/ApiRecordReader.h"

namespace gunman {

struct LogInstallOb {
    std::string message;
    int status = 0;

    void Read(ApiRecordReader& r);
};

} // namespace gunman
