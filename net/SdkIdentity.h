#pragma once
// The device identity that the server calls send, read from the SDK facade at the moment of the call.
#include <string>

namespace gunman {

struct SdkIdentity {
    int gameid = 0;
    std::string deviceid;
    std::string countryCode;
    std::string AdsIdentify;

    // Empty values (and a log line) when the facade does not exist.
    static SdkIdentity Current();
};

} // namespace gunman
