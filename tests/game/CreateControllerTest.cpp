// The factory's placements: where and how each kind of short-lived object is put when it leaves the
// pool, whether it is fresh or reused.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/CreateController.h"
#include "game/GameTestContent.h"

using namespace gunman;

namespace {

// Places pooled objects through the factory and compares their position and angles with the point
// or node they were made from. The fixture writes small JSON templates carrying probe components,
// loads them, and hands five to the factory; bullets, shells and darts are passed with each call
// instead. Switching an object off gives it back to the pool, which is how the tests reach the
// reuse path. The pool table is static and outlives a scene, so it is cleared both before and
// after each test.
class CaseProbe : public gm::Component {
public:
    // Starts false, so finding it true after CreateVali shows that the call's bool argument was
    // written here.
    bool openCase = false;
    int diamonds = 0;
};
// Holds no data: only the placement of the objects that carry it is looked at.
class FxProbe : public gm::Component {};
// Registration ties the type name to the class, which lets "type": "CaseProbe" in a template's
// JSON create the component.
GM_REGISTER_COMPONENT(CaseProbe)
GM_REGISTER_COMPONENT(FxProbe)

using gm::Vec3;

// Euler angles in [0, 360) compared as angles.
void ExpectAngles(const gm::Quat& q, Vec3 degrees) {
    Vec3 e = gm::math::EulerAngles(q);
    // DeltaAngle takes the shortest signed way round, so 359.9999 matches 0 and an expected yaw of
    // -2 matches 358.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(gm::math::DeltaAngle(e[i], degrees[i]), 0, 1e-3) << "axis " << i;
}

class CreateControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates start away from where the factory puts them, tilted, so a missed placement shows.
        for (const char* name : {"Blood", "Decal", "Money", "Health", "Bullet", "Shell", "Dart"})
            content.Write(std::string("resources/Fx/") + name + ".json",
                          std::string(R"({"name": ")") + name +
                              R"(", "position": [9, 9, 9], "rotation": [20, 30, 40], "components": [{"type": "FxProbe"}]})");
        content.Write("resources/Fx/Case.json", R"({"name": "Case", "position": [9, 9, 9], "components": [{"type": "CaseProbe"}]})");
        // The template files are written before Install, and the Template calls below load them
        // after it.
        content.Install();
        // Entries left by an earlier scene would otherwise be offered for reuse in this one.
        ObjectPooling::dic_PoolingObject().clear();
        scene = std::make_unique<gm::Scene>("test");
        gm::Scene::SetActive(scene.get());
        factory = scene->CreateObject("CreateController")->AddComponent<CreateController>();
        factory->templateBlood = Template("Fx/Blood");
        factory->templateDecalBlood = Template("Fx/Decal");
        factory->templateMoney = Template("Fx/Money");
        factory->templateHealth = Template("Fx/Health");
        factory->templateVali = Template("Fx/Case");
        node = &scene->CreateObject("Node")->transform();
        // All three angles are non-zero and different, so a result shows which of pitch 30, yaw 40
        // and roll 10 the factory kept.
        node->SetPositionAndRotation(Vec3(1, 2, 3), gm::math::Euler(30, 40, 10));
    }
    void TearDown() override {
        // The scene and its objects go first, then the pool entries made for them.
        scene.reset();
        ObjectPooling::dic_PoolingObject().clear();
    }
    // Paths are relative to "resources/" and carry no extension: "Fx/Blood" is the file
    // resources/Fx/Blood.json.
    static gm::PrefabRef Template(const char* path) { return gm::PrefabRef(gm::Resources::Load(path)); }

    gametest::GameTestContent content;
    std::unique_ptr<gm::Scene> scene;
    CreateController* factory = nullptr;
    gm::Transform* node = nullptr;
};

TEST_F(CreateControllerTest, BloodMoneyCaseAndHealthEffectArePlacedAtTheirPoints) {
    gm::Component* blood = factory->CreateBlood(*node);
    ASSERT_TRUE(blood);
    EXPECT_EQ(blood->transform().position(), Vec3(1, 2, 3));
    // Blood is the one kind here that takes the node's whole rotation, pitch and roll included.
    ExpectAngles(blood->transform().rotation(), Vec3(30, 40, 10));

    gm::Component* money = factory->CreateMoney(Vec3(4, 1, -2));
    EXPECT_EQ(money->transform().position(), Vec3(4, 1, -2));
    // Only a point is given, so the template's own tilt of (20, 30, 40) has to be replaced by no
    // rotation.
    ExpectAngles(money->transform().rotation(), Vec3(0));

    CaseProbe* vali = factory->CreateVali<CaseProbe>(*node, true);
    ASSERT_TRUE(vali);
    EXPECT_NEAR(glm::distance(vali->transform().position(), Vec3(1, 2.15f, 3)), 0, 1e-5) << "raised by 0.15";
    // The node's rotation is ignored: the case stands upright at a fixed yaw of 180.
    ExpectAngles(vali->transform().rotation(), Vec3(0, 180, 0));
    EXPECT_TRUE(vali->openCase);
    EXPECT_TRUE(vali->gameObject()->activeSelf());

    gm::Component* fx = factory->CreateFxHealth(*node);
    EXPECT_EQ(fx->transform().parent(), node) << "the effect rides along with the node";
    // The effect sits 0.25 above the node in world space, 2 + 0.25 = 2.25. Although it is a child
    // of the tilted node, its world rotation is zero, so the parent's tilt must be cancelled and
    // not inherited.
    EXPECT_NEAR(glm::distance(fx->transform().position(), Vec3(1, 2.25f, 3)), 0, 1e-5);
    ExpectAngles(fx->transform().rotation(), Vec3(0));
}

TEST_F(CreateControllerTest, DecalLiesOnTheFloorTurnedByMinusItsHeight) {
    struct Case {
        Vec3 point;
        float yaw;
    };
    // The second point is 2 units up: the decal drops to y = 0, and that height returns as a yaw
    // of -2.
    for (const Case& c : {Case{Vec3(2, 0, 5), 0}, Case{Vec3(-3, 2, 1), -2}}) {
        SCOPED_TRACE(c.yaw);
        gm::Component* decal = factory->CreateDecalBlood(c.point);
        ASSERT_TRUE(decal);
        EXPECT_EQ(decal->transform().position(), Vec3(c.point.x, 0, c.point.z));
        ExpectAngles(decal->transform().rotation(), Vec3(0, c.yaw, 0));
        decal->gameObject()->SetActive(false);  // back to the pool: the next decal reuses it
    }
}

// Bullets fly level whatever the muzzle's tilt, towards the target when there is one; a reused bullet
// is placed afresh.
TEST_F(CreateControllerTest, BulletsAndShellsKeepOnlyTheYaw) {
    const gm::PrefabRef bullet = Template("Fx/Bullet");
    // Without a target the yaw comes from the node: (30, 40, 10) becomes (0, 40, 0).
    gm::Component* free = factory->CreateBullet(bullet, *node, nullptr);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->transform().position(), Vec3(1, 2, 3));
    ExpectAngles(free->transform().rotation(), Vec3(0, 40, 0));
    // Going inactive frees the bullet for the next call with the same template, which is why the
    // aimed bullet below must be the same object.
    free->gameObject()->SetActive(false);

    gm::Transform& target = scene->CreateObject("Target")->transform();
    target.SetPosition(Vec3(1 + 4, 7, 3 + 4));  // up and ahead to the right: 45 degrees of yaw
    gm::Component* aimed = factory->CreateBullet(bullet, *node, &target);
    EXPECT_EQ(aimed, free) << "reused";
    EXPECT_TRUE(aimed->gameObject()->activeSelf());
    EXPECT_EQ(aimed->transform().position(), Vec3(1, 2, 3));
    // The target is offset by (4, 5, 4). Yaw uses x and z alone, atan2(4, 4) = 45 degrees, and the
    // 5 units of height add no pitch. The node's yaw of 40 plays no part.
    ExpectAngles(aimed->transform().rotation(), Vec3(0, 45, 0));

    gm::Component* shell = factory->CreateBulletAddForce(Template("Fx/Shell"), *node);
    EXPECT_EQ(shell->transform().position(), Vec3(1, 2, 3));
    ExpectAngles(shell->transform().rotation(), Vec3(0, 40, 0));
}

TEST_F(CreateControllerTest, DartsSpreadByWholeDegreesFromMinusFiveToFour) {
    // A fixed seed makes the 400 draws the same on every run, so the set check at the end cannot
    // fail by chance.
    gm::Random::InitState(7);
    const gm::PrefabRef dart = Template("Fx/Dart");
    gm::Transform& from = scene->CreateObject("Hand")->transform();
    from.SetPosition(Vec3(0, 1, -2));
    std::set<int> spreads;
    for (int i = 0; i < 400; ++i) {
        // Position and direction come from different transforms: the dart starts at the hand and
        // takes its yaw from the node, plus the spread.
        gm::Component* d = factory->CreateBulletDarts(dart, from, *node);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->transform().position(), Vec3(0, 1, -2));
        Vec3 e = gm::math::EulerAngles(d->transform().rotation());
        EXPECT_NEAR(gm::math::DeltaAngle(e.x, 0), 0, 1e-3);
        EXPECT_NEAR(gm::math::DeltaAngle(e.z, 0), 0, 1e-3);
        // Signed distance from the node's yaw of 40: a dart at yaw 35 gives -5, one at 44 gives 4.
        float spread = gm::math::DeltaAngle(40, e.y);
        EXPECT_NEAR(spread, std::round(spread), 1e-3);
        // Rounding comes before the cast because a cast truncates: 2.9999 would be stored as 2.
        spreads.insert(static_cast<int>(std::round(spread)));
        // Each dart is given back at once, so the loop also checks that a reused dart is turned
        // afresh.
        d->gameObject()->SetActive(false);
    }
    // The upper end is exclusive: ten values, with -5 among them and 5 not.
    EXPECT_EQ(spreads, (std::set<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}));
}

} // namespace
