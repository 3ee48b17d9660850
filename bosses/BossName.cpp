/*
 * Writes nameKey to two HUD labels, found by their scene paths, when the component starts. An
 * empty key leaves both labels as they are.
 */
#include "bosses/BossName.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "ui/LocalisedText.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossName)

void BossName::Describe(gm::Fields& f) { f.Field("nameKey", nameKey); }

void BossName::Start() {
    if (nameKey.empty()) return;
    for (const char* path : {kBarCaption, kCard}) {
        gm::GameObject* node = scene().Find(path);
        LocalisedText* label = node ? node->GetComponent<LocalisedText>() : nullptr;
        if (!label) {
            gm::Log::Warningf("BossName: no label at {}", path);
            // A missing label is logged and passed over, so the other one still gets the name.
            continue;
        }
        label->setText(nameKey);
    }
}

} // namespace gunman
