// The bonus enemy and the money case on their shipped templates: the enemy wanders near itself, dies
// once and always leaves one drop 2 s later; a case pays once, opened by a touch or by itself.
#include <cmath>

#include "characters/EnemyBonusController.h"
#include "characters/PlayerController.h"
#include "characters/MoneyCase.h"
#include "combat/CombatFixture.h"
#include "base/Utils.h"

using namespace gunman;

namespace {

using gm::Vec3;

// Sets a player on a map with the bonus enemy or a money case, steps frames and counts what is
// dropped through the shared "Money" pool. SetUp gives the factory its templates before a test can
// cause a drop. The enemy tests follow its chosen points and the timing after its death; the case
// tests compare one opened by the player's touch with one that opens on its own.
class BonusAndCaseTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        // The wander test compares with this value at its end, so any damage to the player would
        // show.
        Utils::SetValueHealth(1000);
        factory->templateMoney = Template("Item/Money");
        factory->templateVali = Template("Item/Vali");
        Map();
        player = Spawn("Player/Player", {0, 0, -20})->GetComponent<PlayerController>();
    }
    // Counts pool entries whether active or not, so a drop that has been switched off still counts
    // as paid.
    size_t Drops() { return ObjectPooling::dic_PoolingObject()["Money"].size(); }
    PlayerController* player = nullptr;
};

TEST_F(BonusAndCaseTest, TheBonusEnemyWandersWithinTenUnitsOfItselfAtGroundHeight) {
    auto* bonus = Spawn("Enemy/Bonus", {0, 0, 5})->GetComponent<EnemyBonusController>();
    ASSERT_TRUE(bonus);
    Frames(1);
    Vec3 last = bonus->Movement();
    int picks = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        // Taken before the frame, because a new point is chosen around where the enemy stood then.
        const Vec3 from = bonus->transform().position();
        Frames(1);
        if (bonus->Movement() == last) continue;
        last = bonus->Movement();
        ++picks;
        // The limit holds for each axis, not for the distance: a point 10 off on both is about
        // 14.1 units away.
        EXPECT_LE(std::abs(last.x - from.x), 10 + 1e-3f);
        EXPECT_LE(std::abs(last.z - from.z), 10 + 1e-3f);
        EXPECT_EQ(last.y, 0);
    }
    // 0.35 s of summed frame times per 0.1 s refresh: a new point about every 2.1 s.
    EXPECT_GE(picks, 4);
    // In 12 s five periods of 2.1 s fit (10.5 s); the band allows one more or one fewer.
    EXPECT_LE(picks, 6);
    EXPECT_GT(glm::length(bonus->transform().position() - Vec3(0, 0, 5)), 0.5f) << "it walked";
    EXPECT_EQ(Utils::GetCurrentValueHealth(), 1000) << "it never fights";
}

TEST_F(BonusAndCaseTest, TheBonusEnemyDiesOnceAndLeavesOneDropTwoSecondsLater) {
    auto* bonus = Spawn("Enemy/Bonus", {3, 0, 0})->GetComponent<EnemyBonusController>();
    int deaths = 0;
    bonus->deadEvent.Add(nullptr, [&] { ++deaths; });
    Frames(2);
    // The first hit kills. The two after it arrive through both damage entry points and must raise
    // neither the event nor the death total again.
    bonus->TakeDamage(1000);
    bonus->TakeDamage(5);  // a second bullet of the same volley
    bonus->TakeHit(5, nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 1);
    EXPECT_EQ(bonus->state, State::Die);
    // 1.9 s and then 0.2 s bracket the 2 s mark: no drop at 1.9, one at 2.1.
    Seconds(1.9f);
    EXPECT_EQ(Drops(), 0u);
    const Vec3 where = bonus->transform().position();
    Seconds(0.2f);
    ASSERT_EQ(Drops(), 1u);
    EXPECT_NEAR(glm::distance(ObjectPooling::dic_PoolingObject()["Money"][0]->transform().position(), where), 0, 0.05f)
        << "where it then stands";
    // Now 3.1 s after the death, just past the removal.
    Seconds(1);
    EXPECT_EQ(scene.FindObjectOfType<EnemyBonusController>(), nullptr) << "removed 3 s after its death";
    EXPECT_EQ(Drops(), 1u);
}

TEST_F(BonusAndCaseTest, AClosedCasePaysOnceWhenThePlayerWalksIntoIt) {
    // Three units from the player, so nothing touches it at the start.
    auto* vali = Spawn("Item/Vali", {0, 0, -17})->GetComponent<MoneyCase>();
    ASSERT_TRUE(vali);
    Frames(5);
    EXPECT_FALSE(vali->Opened()) << "a placed case waits";
    EXPECT_EQ(Drops(), 0u);
    player->transform().SetPosition({0, 0, -17});
    Frames(3);
    EXPECT_TRUE(vali->Opened());
    EXPECT_EQ(Drops(), 1u);
    // Out and back in again.
    player->transform().SetPosition({0, 0, -22});
    // These frames let the overlap end, so moving back counts as a new touch.
    Frames(3);
    player->transform().SetPosition({0, 0, -17});
    Frames(3);
    EXPECT_EQ(Drops(), 1u) << "it paid once";
    Seconds(1.5f);
    EXPECT_NEAR(vali->transform().localScale().x, 0, 1e-3) << "the touched case shrinks away";
}

TEST_F(BonusAndCaseTest, ACaseTheFactoryMakesOpensByItselfAndStays) {
    gm::GameObject* node = scene.CreateObject("BossSpot");
    node->transform().SetPosition({4, 0, 6});
    // The player is more than 20 units away, so a touch can't be what opens it.
    MoneyCase* vali = factory->CreateVali(node->transform().position(), true);
    ASSERT_TRUE(vali);
    Frames(2);
    EXPECT_TRUE(vali->Opened());
    EXPECT_EQ(Drops(), 1u);
    Seconds(0.2f);
    gm::Transform* lid = vali->transform().Find("Hinge");
    ASSERT_TRUE(lid);
    // The inverse of the expected rotation times the actual one leaves only the difference between
    // them, and its angle is the error.
    const float off = glm::degrees(glm::angle(glm::inverse(gm::math::Euler(-105, 180, 0)) * lid->localRotation()));
    // A quaternion and its negative are the same turn, so a tiny error can read as nearly 360. The
    // fold brings it back: 359.9 + 180 = 539.9, modulo 360 is 179.9, less 180 is -0.1.
    EXPECT_NEAR(std::fmod(off + 180, 360) - 180, 0, 0.5f) << "the lid swung open";
    EXPECT_FALSE(vali->transform().Find("Content")->gameObject().activeSelf());
    player->transform().SetPosition({4, 0, 6});
    Frames(3);
    EXPECT_EQ(Drops(), 1u) << "walking into an open case pays nothing more";
    EXPECT_NEAR(vali->transform().localScale().x, 1, 1e-4) << "it stays where it is";
}

} // namespace
