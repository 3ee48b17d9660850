#include "combat/Explosion.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace gunman {

GM_REGISTER_COMPONENT(Explosion)

void Explosion::Start() { timer = timeDestroy; }

// Every activation is a hand-out from the pool (or the first creation), so the count-down starts here.
void Explosion::OnEnable() {
    timer = timeDestroy;
    StartCoroutine(coActiveObject());
}

gm::Routine Explosion::coActiveObject() {
    while (timer >= 0) {
        gm::NextFrame frame;
        co_await frame;
        timer -= gm::Time::deltaTime();
        if (timer <= 0) {
            timer = timeDestroy;
            gameObject()->SetActive(false);
            co_return;
        }
    }
}

} // namespace gunman
