// How the bosses look beside the regular enemies: every boss's model stands clearly taller than the
// knife enemy, while its collider stays the size the fights were balanced with.
#include <string>

#include "combat/CombatFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/visual/Model.h"
#include "engine/visual/ModelRenderer.h"

using namespace gunman;

namespace {

// The drawn height of a spawned character: its model's bind-pose height times the model node's scale.
float ModelHeight(gm::GameObject& character) {
    auto* look = character.GetComponentInChildren<gm::ModelRenderer>();
    if (!look || !look->model) return 0;
    const gm::Model& model = *look->model;
    return (model.boundsMax.y - model.boundsMin.y) * look->transform().lossyScale().y;
}

class BossLookTest : public combattest::CombatTest {
protected:
    void SetUp() override { Map(); }
};

TEST_F(BossLookTest, EveryBossStandsAtLeastOneAndAHalfTimesTheKnifeEnemysHeightOnItsOwnCollider) {
    const float knife = ModelHeight(*Spawn("Enemy/Knife", {20, 0, 20}));
    ASSERT_GT(knife, 1.5f);
    for (const char* boss : {"Bomber", "Flame", "Golem", "Knife", "Magic", "Ninja", "Nova", "NovaSuper", "Spear", "Wolverine"}) {
        SCOPED_TRACE(boss);
        gm::GameObject* b = Spawn(std::string("Boss/") + boss, {0, 0, 0});
        const float height = ModelHeight(*b);
        EXPECT_GE(height, 1.6f * knife) << height;
        EXPECT_LE(height, 2.5f * knife) << height;
        if (auto* capsule = b->GetComponent<gm::CapsuleCollider>()) {
            EXPECT_LE(capsule->height, 2.6f) << "the model grows, the collider does not";
        }
        scene.DestroyImmediate(b);
    }
}

} // namespace
