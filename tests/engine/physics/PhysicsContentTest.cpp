// The physics components as content names and fills them.
#include <cmath>
#include <memory>

#include "PhysicsFixture.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace gm::test {
namespace {

// Builds a component the way content does: the registry creates it by type name, the parsed JSON
// fills its fields, and the cast hands it back as T. The cast gives null when the registered class
// is not a T, so the type string and T have to agree.
template <class T>
std::unique_ptr<T> FromContent(const char* type, const char* json) {
    std::unique_ptr<Component> c = ComponentRegistry::Create(type);
    EXPECT_TRUE(c) << type;
    std::vector<std::string> errors = ReadComponentFields(*c, Json::parse(json), nullptr);
    EXPECT_TRUE(errors.empty()) << type << ": " << (errors.empty() ? "" : errors[0]);
    return std::unique_ptr<T>(dynamic_cast<T*>(c.release()));
}

TEST(PhysicsContent, EveryComponentReadsTheFieldsContentWrites) {
    auto box = FromContent<BoxCollider>("BoxCollider", R"({"center": [0, 1, 0], "size": [1, 2, 3], "isTrigger": true})");
    EXPECT_EQ(box->size, Vec3(1, 2, 3));
    EXPECT_EQ(box->center, Vec3(0, 1, 0));
    EXPECT_TRUE(box->isTrigger);
    // Fields left out of the JSON, such as center here, must not be reported as errors.
    auto sphere = FromContent<SphereCollider>("SphereCollider", R"({"radius": 0.25})");
    EXPECT_EQ(sphere->radius, 0.25f);
    auto capsule = FromContent<CapsuleCollider>("CapsuleCollider", R"({"radius": 0.45, "height": 1.8})");
    EXPECT_EQ(capsule->height, 1.8f);
    auto mover = FromContent<CharacterController>("CharacterController",
                                                  R"({"center": [0, 0.9, 0], "radius": 0.4, "height": 1.8})");
    EXPECT_EQ(mover->radius, 0.4f);
    // freezeRotation is covered only by the read reporting no errors.
    auto body = FromContent<Rigidbody>(
        "Rigidbody", R"({"mass": 3, "drag": 0.5, "useGravity": false, "isKinematic": true, "freezeRotation": true})");
    EXPECT_EQ(body->mass, 3.0f);
    EXPECT_EQ(body->drag, 0.5f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
}

TEST_F(PhysicsTest, ABodyWithABadMassFallsWithAWarningInsteadOfBreaking) {
    LogCapture capture;
    auto* ball = Sphere("Ball", {0, 5, 0}, 0.5f);
    // The mass is set after AddComponent returns, so the bad value can only be noticed later,
    // while frames run.
    ball->gameObject()->AddComponent<Rigidbody>()->mass = -2;
    Frames(30);
    EXPECT_LT(ball->transform().position().y, 5.0f);
    // NaN would already fail the comparison above, but minus infinity would pass it.
    EXPECT_TRUE(std::isfinite(ball->transform().position().y));
    EXPECT_EQ(capture.CountContaining("mass -2 is not positive"), 1);  // once, not every step
}

} // namespace
} // namespace gm::test
