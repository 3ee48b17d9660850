#pragma once
// A locked door; the level's events unlock it and ease it open a step per call.
#include "engine/content/Fields.h"
#include "engine/core/Ref.h"
#include "base/Singleton.h"

namespace gm {
class BoxCollider;
}

namespace gunman {

class LockDoor : public Singleton<LockDoor> {
public:
    float angleDoor = 0;
    float smooth = 0;
    bool isLock = false;

    void Start() override;
    void UnlockDoorKey();
    void Unlock();
    void Describe(gm::Fields& f) override { f.Field("angleDoor", angleDoor).Field("smooth", smooth).Field("isLock", isLock); }

private:
    gm::Ref<gm::BoxCollider> boxCollider;
};

} // namespace gunman
