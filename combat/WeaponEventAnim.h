#pragma once
// The firing window of the player's firing animations: open from Shot() to EndShot().
#include "engine/content/Fields.h"
#include "base/Singleton.h"

namespace gunman {

class WeaponEventAnim : public Singleton<WeaponEventAnim> {
public:
    bool isShot = false;

    void Shot() { isShot = true; }
    void EndShot() { isShot = false; }
    void Describe(gm::Fields& f) override { f.Field("isShot", isShot); }
};

} // namespace gunman
