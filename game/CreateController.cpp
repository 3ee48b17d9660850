/*
 * Ties the factory's seven templates to the field names that content uses, so a name changed here
 * must change there too; the creating operations are templates in the header.
 */
#include "game/CreateController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gunman {

GM_REGISTER_COMPONENT(CreateController)

void CreateController::Describe(gm::Fields& f) {
    f.Field("templateBulletPlayer", templateBulletPlayer).Field("templateBulletAddForce", templateBulletAddForce);
    f.Field("templateVali", templateVali).Field("templateBlood", templateBlood);
    f.Field("templateDecalBlood", templateDecalBlood).Field("templateMoney", templateMoney);
    f.Field("templateHealth", templateHealth);
}

} // namespace gunman
