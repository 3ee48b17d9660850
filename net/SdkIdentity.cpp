/*
 * Copies the identity out of GameHelper at each call, so a value that arrives late is seen by the
 * next caller; without a helper the defaults are returned.
 */
#include "net/SdkIdentity.h"

#include "engine/core/Log.h"
#include "sdk/GameHelper.h"

namespace gunman {

SdkIdentity SdkIdentity::Current() {
    SdkIdentity identity;
    GameHelper* helper = GameHelper::Instance();
    if (!helper) {
        gm::Log::Warning("GameHelper == Null");
        return identity;
    }
    identity.gameid = helper->gameid;
    identity.deviceid = helper->deviceid;
    identity.countryCode = helper->countryCode;
    identity.AdsIdentify = helper->AdsIdentify;
    return identity;
}

} // namespace gunman
