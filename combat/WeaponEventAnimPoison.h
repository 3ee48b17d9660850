#pragma once
// The same window for the poison weapon's animations.
#include "engine/content/Fields.h"
#include "base/Singleton.h"

namespace gunman {

class WeaponEventAnimPoison : public Singleton<WeaponEventAnimPoison> {
public:
    bool isShot = false;

    void Shot() { isShot = true; }
    void EndShot() { isShot = false; }
    void Describe(gm::Fields& f) override { f.Field("isShot", isShot); }
};

} // namespace gunman
