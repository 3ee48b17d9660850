// Hierarchy and poses in the game's space: y up, forward +z, left-handed, Euler z then x then y.
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/core/SceneFixture.h"

namespace gm::test {
namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Angles compare on the circle: 359.99999 reads as 0.
void ExpectAnglesNear(const Vec3& a, const Vec3& b) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::abs(math::DeltaAngle(a[i], b[i])), 0.0f, 1e-2f) << "axis " << i;
}

using TransformTest = SceneTest;

// The second argument of SetParent picks what survives the move: true keeps the world pose, false
// keeps the local numbers and lets the world pose change.
TEST_F(TransformTest, ParentingKeepsTheWorldPoseOrTheLocalOne) {
    Transform& parent = scene.CreateObject("Parent")->transform();
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(Vec3(2));

    Transform& kept = scene.CreateObject("Kept")->transform();
    kept.SetPosition({5, 0, 0});
    kept.SetEulerAngles({0, 30, 0});
    kept.SetParent(&parent, true);
    ExpectNear(kept.position(), {5, 0, 0});
    ExpectAnglesNear(kept.eulerAngles(), {0, 30, 0});
    ExpectNear(kept.lossyScale(), Vec3(1));
    // World yaw 30 under a parent at 90 is -60, read back as 300.
    ExpectAnglesNear(kept.localEulerAngles(), {0, 300, 0});

    Transform& local = scene.CreateObject("Local")->transform();
    local.SetLocalPosition({0, 0, 1});
    local.SetParent(&parent, false);
    ExpectNear(local.localPosition(), {0, 0, 1});
    // One unit forward of a parent turned to +x, scaled by 2.
    ExpectNear(local.position(), {3, 2, 3});

    // Round trips through the hierarchy.
    local.SetPosition({-4, 7, 0.5f});
    // Both setters take world values, which have to be converted through the parent's turn and
    // scale before they read back the same.
    local.SetRotation(math::Euler(10, 200, 30));
    ExpectNear(local.position(), {-4, 7, 0.5f});
    ExpectAnglesNear(local.eulerAngles(), {10, 200, 30});
    const Vec3 p(0.3f, -1, 2);
    ExpectNear(local.InverseTransformPoint(local.TransformPoint(p)), p);
    // forward has length 1, so the parent's scale of 2 must not enter into directions.
    ExpectNear(local.TransformDirection(Vec3(0, 0, 1)), local.forward());

    // Leaving the parent keeps the world pose.
    local.SetParent(nullptr);
    ExpectNear(local.position(), {-4, 7, 0.5f});
    // Without a parent local and world are the same, so the local angles now show the world ones.
    ExpectAnglesNear(local.localEulerAngles(), {10, 200, 30});
}

TEST_F(TransformTest, RefusesToBecomeItsOwnDescendant) {
    Transform& a = scene.CreateObject("A")->transform();
    Transform& b = scene.CreateObject("B", &a)->transform();
    // Accepting this would close a loop of parents, and a walk up to the root would never end. The
    // refusal leaves both links as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

// Angles in degrees about x, y and z, with the world directions that +z and +x must turn to.
struct EulerCase {
    Vec3 euler;
    Vec3 forward;
    Vec3 right;
};

// SceneTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EulerTest : public SceneTest, public ::testing::WithParamInterface<EulerCase> {};

TEST_P(EulerTest, ReadsBackWhatWasSetAndTurnsAsTheGameExpects) {
    const EulerCase& c = GetParam();
    Transform& t = scene.CreateObject("T")->transform();
    t.SetEulerAngles(c.euler);
    const Vec3 e = t.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
    ExpectAnglesNear(e, c.euler);
    ExpectNear(t.forward(), c.forward);
    ExpectNear(t.right(), c.right);
    // Euler (x, y, z) is qy * qx * qz.
    const Quat q = glm::angleAxis(glm::radians(c.euler.y), Vec3(0, 1, 0)) *
                   glm::angleAxis(glm::radians(c.euler.x), Vec3(1, 0, 0)) *
                   glm::angleAxis(glm::radians(c.euler.z), Vec3(0, 0, 1));
    // q and -q are the same rotation, so a dot product of -1 is as good a match as 1.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), q)), 1.0f, 1e-5f);
}

// Sine and cosine of 30 degrees.
const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;

// In the last row +x goes by a roll of -10 to (0.985, -0.174, 0), by a pitch of -30 to (0.985,
// -0.150, 0.087) and by a yaw of 45 to (0.758, -0.150, -0.635). With three angles in play, a wrong
// order of turns shows up here.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerTest,
    ::testing::Values(
        EulerCase{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},     // a positive yaw turns +z towards +x
        EulerCase{{0, 270, 0}, {-1, 0, 0}, {0, 0, 1}},
        EulerCase{{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}},
        EulerCase{{30, 0, 0}, {0, -s30, c30}, {1, 0, 0}},  // a positive pitch looks down
        EulerCase{{0, 0, 30}, {0, 0, 1}, {c30, s30, 0}},
        EulerCase{{30, 90, 0}, {c30, -s30, 0}, {0, 0, -1}},
        EulerCase{{0, 90, 30}, {1, 0, 0}, {0, s30, -c30}},  // roll first, then yaw
        EulerCase{{330, 45, 350},
                  {std::sqrt(0.5f) * c30, s30, std::sqrt(0.5f) * c30},
                  {0.75776f, -0.15038f, -0.63497f}}));

TEST_F(TransformTest, LookRotationFacesTheDirectionWithTheMatchingYaw) {
    Transform& t = scene.CreateObject("T")->transform();
    for (Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 1), Vec3(0, 0, -3), Vec3(0.3f, 0.5f, -1), Vec3(-2, 0, -0.1f)}) {
        t.SetRotation(math::LookRotation(dir));
        // LookRotation is given directions of any length, while forward is always a unit vector.
        const Vec3 f = glm::normalize(dir);
        ExpectNear(t.forward(), f);
        EXPECT_GT(t.up().y, 0.0f) << "stays upright";
        // Yaw is measured from +z towards +x, hence atan2(x, z) and not the usual (y, x). For (-1,
        // 0, 1) it gives -45 where eulerAngles reads 315; DeltaAngle treats them as equal.
        EXPECT_NEAR(math::DeltaAngle(t.eulerAngles().y, glm::degrees(std::atan2(f.x, f.z))), 0.0f, 1e-2f);
        // Compares the whole rotation, roll included, with GLM's left-handed look-at.
        EXPECT_NEAR(std::abs(glm::dot(t.rotation(), glm::quatLookAtLH(f, Vec3(0, 1, 0)))), 1.0f, 1e-5f);
    }
    t.SetPosition({0, 0, -40});
    // LookAt takes a point: from (0, 0, -40) this one lies along +x.
    t.LookAt({10, 0, -40});
    ExpectNear(t.forward(), {1, 0, 0});
    // Straight up has no yaw of its own; the result is still a valid rotation facing it.
    t.SetRotation(math::LookRotation({0, 1, 0}));
    // Forward is parallel to the up axis here, so their cross product is zero and cannot supply a
    // right axis.
    ExpectNear(t.forward(), {0, 1, 0});
    // A zero vector has no direction and gives the identity; Quat takes w first.
    EXPECT_EQ(math::LookRotation(Vec3(0)), Quat(1, 0, 0, 0));
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
    GameObject* root = scene.CreateObject("Root");
    Transform& r = root->transform();
    Transform& a = scene.CreateObject("A", &r)->transform();
    Transform& b = scene.CreateObject("B", &r)->transform();
    Transform& c = scene.CreateObject("C", &r)->transform();
    Transform& deep = scene.CreateObject("Deep", &b)->transform();

    // Moving C from the end to the front shifts A and B back by one, which makes A's index 1.
    c.SetSiblingIndex(0);
    EXPECT_EQ(r.children(), (std::vector<Transform*>{&c, &a, &b}));
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    c.SetAsLastSibling();
    // An index past the end means last place: A, B, C becomes B, C, A.
    a.SetSiblingIndex(99);
    EXPECT_EQ(r.children(), (std::vector<Transform*>{&b, &c, &a}));
    // The index is the place in the finished list, so B moves from 0 to 1 and C slides to the
    // front.
    b.SetSiblingIndex(1);
    EXPECT_EQ(r.children(), (std::vector<Transform*>{&c, &b, &a}));

    EXPECT_EQ(r.Find("B/Deep"), &deep);
    EXPECT_EQ(r.Find("B"), &b);
    EXPECT_EQ(r.Find("B/Nope"), nullptr);
    EXPECT_EQ(r.Find("Deep"), nullptr) << "a path names direct children step by step";
    EXPECT_EQ(scene.Find("/Root/B/Deep"), &deep.gameObject());
    // Without the leading slash a path may begin at an object that is no root; with it, the first
    // name has to be a root.
    EXPECT_EQ(scene.Find("B/Deep"), &deep.gameObject());
    EXPECT_EQ(scene.Find("/B"), nullptr) << "B is no root";
    EXPECT_EQ(scene.Find("Deep"), &deep.gameObject());
    deep.gameObject().SetActive(false);
    EXPECT_EQ(scene.Find("Deep"), nullptr) << "a plain name finds active objects only";
    EXPECT_EQ(scene.Find("/Root/B/Deep"), &deep.gameObject()) << "a path finds it anyway, as scene fields do";
    EXPECT_TRUE(deep.IsChildOf(r));
    // root() climbs the whole chain, here past B to Root.
    EXPECT_EQ(&deep.root(), &r);
}

} // namespace
} // namespace gm::test
