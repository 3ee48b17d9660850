#pragma once
// A door that closes behind the player, once.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gm {
class Animator;
}

class DoorAnim : public gm::Component {
public:
    bool isTrigger = false;


    void Start() override;
    void OnTriggerEnter(gm::Collider& other) override;
    void Describe(gm::Fields& f) override { f.Field("isTrigger", isTrigger); }

private:
    gm::Ref<gm::Animator> animator;
};
