#pragma once

#include "net/LogInstallApi.h"
#include "sdk/GameHelper.h"
#include "ui/LanguageTexts.h"

namespace gunman {

// The one place where parts of the game that may not know each other are plugged together: the
// advert and identity facade (sdk/) runs the install report (net/) once the advertising id is known,
// and reloads the localised texts (ui/) when it starts and when the device's country arrives. The
// application calls this before its first scene; tests that play the facade with the real parts call
// it too.
inline void WireServices() {
    GameHelper::SetInstallCheck([] { LogInstallApi::Instance()->check(); });
    GameHelper::SetTextStore([] { LanguageTexts::Instance().reInitRes(); });
}

} // namespace gunman
