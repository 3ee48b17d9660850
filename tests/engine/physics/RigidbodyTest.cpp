// Rigid bodies: exact velocity changes of the force modes, gravity, landing on solid ground, a bounce
// pushed by a ground entry, kinematic bodies, and bodies placed by code.
#include "PhysicsFixture.h"

namespace gm::test {
namespace {

class BodyTest : public PhysicsTest {
protected:
    Rigidbody* Body(const std::string& name, const Vec3& position, float mass, bool gravity = true) {
        auto* ball = Sphere(name, position, 0.5f);
        auto* rb = ball->gameObject()->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return rb;
    }
    const float dt = 0.02f;
};

TEST_F(BodyTest, EachForceModeChangesTheVelocityByItsOwnRuleForOneStep) {
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 force, change;
    };
    const Case cases[] = {
        {ForceMode::Force, 2, {100, 0, 50}, {1, 0, 0.5f}},  // force × step ÷ mass
        {ForceMode::Acceleration, 2, {100, 0, 0}, {2, 0, 0}},
        {ForceMode::Impulse, 4, {0, 10, 2}, {0, 2.5f, 0.5f}},
        {ForceMode::VelocityChange, 4, {3, 0, 0}, {3, 0, 0}},
    };
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) bodies.push_back(Body("Body", {bodies.size() * 10.0f, 10, 0}, c.mass, false));
    Step();  // at rest so far
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->AddForce(cases[i].force, cases[i].mode);
    Step();
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(int(cases[i].mode));
        EXPECT_TRUE(Near(bodies[i]->velocity, cases[i].change, 1e-5f));
    }
    // Applied once: the next step keeps the velocity and moves the body by velocity × step.
    const Vec3 before = bodies[0]->transform().position();
    Step();
    EXPECT_TRUE(Near(bodies[0]->velocity, cases[0].change, 1e-5f));
    EXPECT_TRUE(Near(bodies[0]->transform().position() - before, cases[0].change * dt, 1e-5f));
}

TEST_F(BodyTest, FallsUnderGravityAndComesToRestOnTheGround) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* rb = Body("Ball", {0, 5, 0}, 1);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_NEAR(rb->velocity.y, -9.81f * dt * 10, 1e-4f);
    EXPECT_LT(rb->transform().position().y, 5.0f);
    Frames(180);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);  // resting on the ground, not through it
    EXPECT_NEAR(rb->velocity.y, 0.0f, 0.05f);
}

TEST_F(BodyTest, APushedShellArcsAndBouncesOffTheGroundWhenPushedUpOnContact) {
    // As the lobbed bomb does: its trigger volume meets the ground and the handler pushes it up.
    auto* ground = Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    ground->gameObject()->tag = "Ground";
    auto* rb = Body("Bomb", {0, 1, 0}, 1);
    auto* volume = rb->gameObject()->AddComponent<SphereCollider>();
    volume->radius = 0.6f;
    volume->isTrigger = true;
    int bounces = 0;
    Listen(volume)->onEnter = [&](Collider& other) {
        if (!other.CompareTag("Ground")) return;
        ++bounces;
        rb->AddForce({0, 600, 0});  // beats the 5 units/s it lands with
    };
    rb->AddForce({100, 250, 0});  // forward and up, 0.02 s of force
    float highest = 0, lastX = 0;
    bool advancing = true;
    for (int i = 0; i < 60 * 5; ++i) {
        Frames(1);
        const Vec3 p = rb->transform().position();
        highest = std::max(highest, p.y);
        advancing = advancing && p.x >= lastX;
        lastX = p.x;
        ASSERT_GT(p.y, 0.3f) << "sank into the ground at frame " << i;
    }
    EXPECT_GT(highest, 1.5f);
    EXPECT_TRUE(advancing);
    EXPECT_GT(lastX, 3.0f);
    EXPECT_GE(bounces, 2);
}

TEST_F(BodyTest, KinematicBodiesOnlyFollowTheirTransform) {
    auto* rb = Body("Platform", {0, 5, 0}, 1);
    rb->isKinematic = true;
    rb->AddForce({0, 0, 100}, ForceMode::VelocityChange);
    Frames(30);
    EXPECT_EQ(rb->transform().position(), Vec3(0, 5, 0));
    rb->transform().SetPosition({3, 5, 0});
    Frames(3);
    EXPECT_EQ(rb->transform().position(), Vec3(3, 5, 0));
    EXPECT_EQ(Physics::OverlapSphere({3, 5, 0}, 0.1f).size(), 1u);  // its collider went along
}

TEST_F(BodyTest, ABodyMovedByCodeIsPlacedThereAndCarriesOn) {
    auto* rb = Body("Shot", {0, 0, 0}, 1, false);
    rb->velocity = {0, 0, 5};
    Step();
    rb->transform().SetPosition({10, 2, 0});
    Step();
    Vec3 p = rb->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 5 * dt, 1e-4f);
    EXPECT_TRUE(Near(rb->velocity, {0, 0, 5}, 1e-5f));
}

TEST_F(BodyTest, DragSlowsAndAPooledBodyComesBackAtRestWhenToldSo) {
    auto* rb = Body("Shot", {0, 0, 0}, 1, false);
    rb->drag = 5;
    rb->velocity = {10, 0, 0};
    Step();
    EXPECT_NEAR(rb->velocity.x, 10 * (1 - 5 * dt), 1e-4f);
    rb->gameObject()->SetActive(false);
    rb->velocity = Vec3(0);
    rb->AddForce({0, 0, 50});  // while pooled: dropped
    rb->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(Near(rb->velocity, Vec3(0), 1e-6f));
}

} // namespace
} // namespace gm::test
