/*
 * Reads the boss's diamonds from the content and refuses a negative count; zero is allowed.
 */
#include "bosses/BossReward.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gunman {

GM_REGISTER_COMPONENT(BossReward)

void BossReward::Describe(gm::Fields& f) {
    f.Field("diamonds", diamonds);
    f.Refuse(diamonds < 0, "diamonds", "must not be below 0");
}

} // namespace gunman
