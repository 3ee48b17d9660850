#pragma once
// Reports the installation once to the install-tracking service. Negative answers are retried up to
// three times over the life of the installation; a transport failure ends the attempts of this run.
#include <string>

#include "net/LogInstallOb.h"
#include "net/SingleTonApi.h"

namespace gunman {

class LogInstallApi : public SingleTonApi<LogInstallApi, LogInstallOb> {
public:
    // 0..2 negative answers so far, 3 gave up, 10 recorded.
    static inline const std::string KEY_IS_CHECK_INSTALL = "key_is_check_install";

    // True while a check is in flight, and for the rest of the run after a transport failure.
    bool isRequesting = false;

    void check();

    void onLoadOk(std::string data) override;
    void Process(const LogInstallOb& data) override;
    void OnError(std::string error) override;
};

} // namespace gunman
