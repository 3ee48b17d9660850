// Particle systems: emission over time, over distance and in bursts, the cap, lifetimes, gravity and
// the over-lifetime changes, ending by themselves and their stop actions, children playing with their
// parent, simulation spaces, and seeded runs that repeat.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "support/EngineGlobals.h"

namespace gm {
namespace {

// Holds one scene and a fixed random seed, so the particles a test gets do not depend on which
// tests ran before it. Tests build systems with Make, step the scene with Tick and read the
// particles back through the pointer Make returned, which is good until the owning object is
// destroyed.
class ParticleTest : public test::EngineTest {
protected:
    ParticleTest() {
        // The seed comes before any system exists, so the random draws of a test start from the
        // same state in each run.
        Random::InitState(1234);
        Scene::SetActive(&scene);
    }

    // A system set up before its first activation, as content would leave it. Plays on activation
    // unless configure turns playOnAwake off.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure, Transform* parent = nullptr,
                         const std::string& name = "Fx") {
        GameObject* o = scene.CreateObject(name, parent);
        // The object goes inactive before the component is added, so activation waits until
        // configure has set the fields. On an active object the system could start playing before
        // its bursts, rates or playOnAwake were in place.
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        // A quiet base: a 100 s lifetime outlasts the ticks of the tests that keep it, particles
        // stand still, and nothing is emitted by rate, so a test sees what its own configure adds.
        // The shape is not touched here; tests that check positions turn it off or set it.
        ps->startLifetime = 100;
        ps->startSpeed = 0;
        ps->emission.rateOverTime = 0;
        configure(*ps);
        o->SetActive(true);
        return ps;
    }
    // With the default step ten frames make one second, which is how the frame counts in these
    // tests turn into times.
    void Tick(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) scene.Tick(dt);
    }

    Scene scene{"FxTest"};
};

TEST_F(ParticleTest, EmitsAtItsRateForItsDurationAndLoops) {
    struct Case {
        float rate, duration;
        bool loop;
        int frames, expected;
    };
    // The expected count is the rate times the time spent emitting. 25 a second is 2.5 a frame, so
    // dropping the fraction would give 8 after four frames instead of 10. Thirty frames are 3 s:
    // without looping the 1 s cycle gives 10, with looping its three cycles give 30.
    const Case cases[] = {
        {10, 5, true, 10, 10},   // one a frame
        {25, 5, true, 4, 10},    // fractions carry over between frames
        {3, 5, true, 10, 3},
        {10, 1, false, 30, 10},  // no more after the cycle
        {10, 1, true, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " duration " << c.duration << " loop " << c.loop);
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.emission.rateOverTime = c.rate;
            p.duration = c.duration;
            p.loop = c.loop;
        });
        Tick(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected);
        // Destroyed at once, so the ticks of the next case do not step this system as well.
        scene.DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleTest, EmitsOverTheDistanceTheEmitterMovesAlongItsWay) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        // World space keeps particles where they were emitted. With no shape and no start speed, a
        // particle's position is exactly the point on the emitter's way where it came out.
        p.simulationSpace = ParticleSpace::World;
        p.emission.rateOverDistance = 2;
        p.shape.enabled = false;
    });
    Tick(3);
    EXPECT_EQ(ps->particleCount(), 0) << "standing still";
    // Each step moves one unit, and at 2 a unit that gives two particles, so five steps give ten.
    for (int i = 1; i <= 5; ++i) {
        ps->transform().SetPosition(Vec3(i * 1.0f, 0, 0));
        Tick();
    }
    ASSERT_EQ(ps->particleCount(), 10);
    // The particles are spread along the way instead of piling up where a frame ended: the first
    // lies at 0.5, the second at 1.0, the last at 5.0. The index works as the emission order
    // because nothing has died yet.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(ps->particles()[i].position.x, 0.5f * (i + 1), 1e-4);

    // The dash trail's switch: rate 0 at rest, 1.4 a unit while dashing.
    ps->emission.rateOverDistance = 0;
    // Ten units from x = 5 to x = 15 at rate 0. This distance must also not be saved up for later:
    // the next ten units at 1.4 add 14 to the 10 particles, giving 24, while a remembered jump
    // would add 14 more.
    ps->transform().SetPosition(Vec3(15, 0, 0));
    Tick();
    EXPECT_EQ(ps->particleCount(), 10);
    ps->emission.rateOverDistance = 1.4f;
    ps->transform().SetPosition(Vec3(25, 0, 0));
    Tick();
    EXPECT_EQ(ps->particleCount(), 24);

    // A stopped system leaves no trail, and playing again does not count the way it moved meanwhile.
    ps->Stop();
    // These 25 - 40 units are covered while stopped. At 1.4 a unit the 15 units would be 21
    // particles if Play measured from the last place the system emitted, so the count has to stay
    // at 24.
    ps->transform().SetPosition(Vec3(40, 0, 0));
    Tick();
    ps->Play();
    Tick();
    EXPECT_EQ(ps->particleCount(), 24);
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesAndCyclesEveryLoop) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.duration = 1;
        // The first burst gives 5 at the start of a cycle. The second gives 3 at 0.45 s and,
        // having two cycles 0.2 s apart, 3 more at 0.65 s, so one full loop adds 11.
        p.emission.bursts = {{0, 5, 1, 0.01f}, {0.45f, 3, 2, 0.2f}};
    });
    // Pairs of a frame number and the total by then. Frame 5 covers 0.4 to 0.5 s and brings the
    // burst at 0.45, frame 7 covers 0.6 to 0.7 s and brings its repeat. Frame 11 is the first of
    // the second loop, so the opening burst fires again: 11 + 5 = 16.
    const std::pair<int, int> expected[] = {{1, 5}, {4, 5}, {5, 8}, {6, 8}, {7, 11}, {9, 11}, {11, 16}};
    int frame = 0;
    for (auto [at, count] : expected) {
        // The table counts frames from the start, so only the difference to the previous row is
        // stepped.
        Tick(at - frame);
        frame = at;
        EXPECT_EQ(ps->particleCount(), count) << "after " << at << " frames";
    }
}

TEST_F(ParticleTest, MaxParticlesCapsEveryWayOfEmitting) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        // Uncapped, three frames would give 20 from the burst and 30 from the rate. The cap also
        // holds for a direct Emit on a full system, which adds nothing.
        p.maxParticles = 5;
        p.emission.rateOverTime = 100;
        p.emission.bursts = {{0, 20}};
    });
    Tick(3);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 5);
    // Clearing frees the whole cap again, so both particles of the next Emit fit. No tick comes in
    // between, or the rate would fill the system back up to 5.
    ps->Clear();
    ps->Emit(2);
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleTest, ParticlesAgeFallAndChangeOverTheirLifetime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startLifetime = 0.5f;
        p.startSize = 2;
        p.endSize = 0.5f;
        p.startColor = Color(1, 0.5f, 0, 1);
        p.endColor = Color(1, 1, 1, 0);
        p.gravityModifier = 1;
        p.shape.enabled = false;
    });
    ps->Emit(3);
    EXPECT_FALSE(ps->isPlaying()) << "Emit does not start the system";
    // Four frames are 0.4 s of a 0.5 s life, a normalized age of 0.8, which the values below build
    // on. The system was never started, so this also shows that emitted particles are simulated
    // without Play.
    Tick(4);
    ASSERT_EQ(ps->particleCount(), 3);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.age, 0.4f, 1e-5);
    EXPECT_NEAR(p.normalizedAge(), 0.8f, 1e-5);
    // endSize is a factor on the start size, not a size of its own: the factor runs from 1 to 0.5
    // and stands at 0.6 here, so the size is 2 * 0.6 = 1.2.
    EXPECT_NEAR(p.size, 2 * (1 + (0.5f - 1) * 0.8f), 1e-5);
    // endColor multiplies the start color in the same way. Green stays 0.5 because its end factor
    // is 1; a blend towards endColor itself would give 0.9. Alpha fades from 1 to 0 and is at 0.2.
    EXPECT_NEAR(p.color.g, 0.5f, 1e-6);
    EXPECT_NEAR(p.color.a, 0.2f, 1e-5);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.4f, 1e-4);
    // A loose bound, since the exact drop depends on how a frame integrates velocity into
    // position; the smooth fall would be 9.81 * 0.4 * 0.4 / 2, about 0.78.
    EXPECT_LT(p.position.y, -0.5f);
    // The fifth frame brings the age to the full 0.5 s, where the particles are removed.
    Tick();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ANonLoopingSystemEndsByItselfAndRunsItsStopAction) {
    for (ParticleStopAction action : {ParticleStopAction::None, ParticleStopAction::Disable, ParticleStopAction::Destroy}) {
        SCOPED_TRACE(static_cast<int>(action));
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.duration = 0.3f;
            p.loop = false;
            p.startLifetime = 0.5f;
            p.emission.bursts = {{0.2f, 4}};
            p.stopAction = action;
        });
        // The handle turns empty when the object is destroyed, so the Destroy case can be checked
        // without touching ps, which would dangle by then.
        Ref<GameObject> object(ps->gameObject());
        Tick(3);  // emitted at 0.2 s (third frame), cycle over at 0.3 s
        EXPECT_EQ(ps->particleCount(), 4);
        Tick(1);
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_TRUE(ps->isPlaying()) << "still playing while its particles live";
        // Seven frames in, at 0.7 s, the stop action must not have run yet, whichever it is.
        Tick(3);
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->activeSelf());
        Tick(2);  // 0.5 s after the burst
        // The handle is tested first because Destroy leaves no object to ask. Disable keeps the
        // object but inactive, and None keeps it active.
        EXPECT_EQ(object && object->activeSelf(), action == ParticleStopAction::None);
        EXPECT_EQ(!object, action == ParticleStopAction::Destroy);
        // ps belongs to the object, so it may be read only while the handle still holds.
        if (object) {
            EXPECT_FALSE(ps->isPlaying());
            EXPECT_TRUE(ps->isStopped());
            scene.DestroyImmediate(object.Get());
        }
    }
}

TEST_F(ParticleTest, ChildrenPlayAndStopWithTheirParentWhichWaitsForThem) {
    ParticleSystem* parent = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.loop = false;
        p.duration = 0.1f;
        p.startLifetime = 0.1f;
        p.emission.bursts = {{0, 1}};
        // The parent alone would be done after about 0.2 s. The child emits for 0.5 s and its last
        // particles live 0.5 s more, so the family lasts about 1 s and the Disable action has to
        // wait that long.
        p.stopAction = ParticleStopAction::Disable;
    });
    ParticleSystem* child = Make(
        [](ParticleSystem& p) {
            p.playOnAwake = false;
            p.loop = false;
            p.duration = 0.5f;
            p.startLifetime = 0.5f;
            p.emission.rateOverTime = 10;
        },
        &parent->transform(), "Smoke");
    // Neither system plays on awake, so the child can only have been started by this call.
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    Tick(4);
    EXPECT_FALSE(parent->isPlaying());
    // isPlaying speaks for the parent alone, while IsAlive also counts the child's particles. At
    // 0.4 s the two differ.
    EXPECT_TRUE(parent->IsAlive());
    EXPECT_TRUE(parent->gameObject()->activeSelf()) << "waits for the child's particles";
    // Now at 1.1 s, past the end of the child's last particle.
    Tick(7);
    EXPECT_FALSE(parent->gameObject()->activeSelf());

    // Re-activated it plays again only if it plays on awake; Play runs the family; Stop with clear empties it.
    parent->gameObject()->SetActive(true);
    EXPECT_FALSE(parent->isPlaying());
    parent->Play();
    Tick(2);
    EXPECT_GT(child->particleCount(), 0);
    // The first argument passes the stop on to the children, and the behavior drops their live
    // particles instead of letting them age out.
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 0);
    // Playing without the family starts just the child; it does not reach up to the parent either.
    child->Play(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
}

TEST_F(ParticleTest, PlayRestartsOnlyASystemThatIsNotEmitting) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.loop = false;
        p.duration = 0.3f;
        p.emission.bursts = {{0, 2}};
    });
    Tick(2);
    // At 0.2 s of a 0.3 s cycle. A restart here would fire the burst again and set the clock back,
    // giving 4 particles and a time of 0.1 after the next frame.
    ps->Play();  // still emitting: no restart
    Tick(1);
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_NEAR(ps->time(), 0.3f, 1e-5);
    // The system still counts as playing while its 100 s particles live, so Play has to decide by
    // emission. The restart keeps the old two particles and its burst adds two more.
    ps->Play();  // the cycle is over: starts again, as a muzzle flash does at every shot
    Tick(1);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive()) << "stopping leaves the particles to live out their lives";
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheEmitterAndWorldOnesStayBehind) {
    auto make = [&](ParticleSpace space) {
        return Make([&](ParticleSystem& p) {
            p.playOnAwake = false;
            p.simulationSpace = space;
            p.shape.enabled = false;
            p.startSpeed = 1;  // along +z
        });
    };
    ParticleSystem* local = make(ParticleSpace::Local);
    ParticleSystem* world = make(ParticleSpace::World);
    // Both emit at the origin facing +x and are moved to z = 10 only afterwards, so where a
    // particle ends up depends on its space alone.
    for (ParticleSystem* ps : {local, world}) {
        ps->transform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x
        ps->Emit(1);
        ps->transform().SetPosition(Vec3(0, 0, 10));
    }
    Tick();
    // One frame at speed 1 carries a particle 0.1 along +x. WorldPosition applies the emitter's
    // present place to a local particle, hence z = 10, while the world one keeps z = 0.
    EXPECT_NEAR(glm::distance(local->WorldPosition(local->particles()[0]), Vec3(0.1f, 0, 10)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(world->WorldPosition(world->particles()[0]), Vec3(0.1f, 0, 0)), 0, 1e-4);
}

TEST_F(ParticleTest, ASeededRunRepeatsItsParticlesExactly) {
    auto run = [&](uint64_t seed) {
        // Reseeding before the system is made puts all of its random draws under the seed,
        // whatever earlier runs have consumed.
        Random::InitState(seed);
        ParticleSystem* ps = Make([](ParticleSystem& p) {
            p.startLifetime = MinMaxFloat(1, 2);
            p.startSpeed = MinMaxFloat(1, 5);
            p.startSize = MinMaxFloat(0.1f, 0.5f);
            p.emission.rateOverTime = 30;
            p.emission.bursts = {{0, 10}};
            p.shape.shape = ParticleShape::Sphere;
            p.gravityModifier = 0.5f;
        });
        Tick(20, 1.0f / 60);
        std::vector<float> out;
        // Five floats a particle, in storage order, so a change in order shows up as well as a
        // change in value.
        for (const Particle& p : ps->particles()) out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.size, p.lifetime});
        scene.DestroyImmediate(ps->gameObject());
        return out;
    };
    auto first = run(7);
    // Guards against comparing empty lists. A third of a second at 30 a second plus the burst of
    // 10 is about 20 particles, or 100 floats; none dies, as lifetimes start at 1 s.
    EXPECT_GT(first.size(), 50u);
    // Compared without tolerance: a repeat has to match to the last bit. The run with another seed
    // shows that the seed matters at all.
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticlesInsideTheirBounds) {
    struct Case {
        ParticleShape shape;
        std::function<bool(const Particle&)> ok;
    };
    // A direction within 30 degrees of +z has a unit z of at least cos 30, about 0.866.
    const float cosAngle = std::cos(glm::radians(30.0f));
    // Checks run in emitter space right after emission. The radius of 2 gets a small rounding
    // margin. A cone starts on its flat base at z = 0, and a box of 1 by 2 by 3 is centered, so
    // its limits are half of each side and its particles all fly along +z.
    const Case cases[] = {
        {ParticleShape::Sphere, [](const Particle& p) { return glm::length(p.position) <= 2.0001f; }},
        {ParticleShape::Hemisphere, [](const Particle& p) { return glm::length(p.position) <= 2.0001f && p.velocity.z >= 0; }},
        {ParticleShape::Cone, [&](const Particle& p) {
             return p.position.z == 0 && glm::length(p.position) <= 2.0001f && glm::normalize(p.velocity).z >= cosAngle - 1e-4f;
         }},
        {ParticleShape::Box, [](const Particle& p) {
             return std::abs(p.position.x) <= 0.5f && std::abs(p.position.y) <= 1 && std::abs(p.position.z) <= 1.5f &&
                    p.velocity == Vec3(0, 0, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.playOnAwake = false;
            p.startSpeed = 1;
            p.shape.shape = c.shape;
            p.shape.radius = 2;
            p.shape.angle = 30;
            p.shape.boxSize = Vec3(1, 2, 3);
        });
        // Many random draws, so a shape that strays outside its bounds now and then is likely to
        // be caught. No tick follows, as movement would carry particles out of the shape.
        ps->Emit(200);
        for (const Particle& p : ps->particles()) ASSERT_TRUE(c.ok(p)) << p.position.x << " " << p.position.y << " " << p.position.z;
        scene.DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleTest, ShippedEffectsLoadPlayAndEndAsTheirContentSays) {
    Resources::SetContentRoot(Resources::DefaultContentRoot());
    std::string error;
    ASSERT_TRUE(ContentLoader::Install(error)) << error;
    struct Case {
        const char* path;
        bool ends;  // turns itself off once played out
    };
    for (Case c : {Case{"Fx/HitSpark", true}, Case{"Fx/Explosion", true},
                   Case{"Fx/DashTrail", false}, Case{"Fx/MoneySparkle", false}}) {
        SCOPED_TRACE(c.path);
        GameObject* fx = Instantiate(PrefabRef(Resources::Load(c.path)), Vec3(0, 1, 0), Quat(1, 0, 0, 0));
        ASSERT_TRUE(fx);
        auto* ps = fx->GetComponent<ParticleSystem>();
        ASSERT_TRUE(ps);
        EXPECT_TRUE(ps->isPlaying());
        for (int i = 0; i < 3; ++i) {
            fx->transform().SetPosition(Vec3(i * 0.5f, 1, 0));  // the trail only shows when it moves
            Tick(1, 1.0f / 30);
        }
        // Particles are summed over the family, so an effect that emits through a child system
        // passes too.
        std::vector<ParticleSystem*> family;
        fx->GetComponentsInChildren(family);
        int alive = 0;
        for (ParticleSystem* s : family) alive += s->particleCount();
        EXPECT_GT(alive, 0);
        // Ten seconds at the default step, time for a one-shot effect to play out.
        Tick(100);
        // An effect that ends has to switch itself off and not destroy itself, since the object is
        // still read and destroyed here.
        EXPECT_EQ(fx->activeSelf(), !c.ends);
        scene.DestroyImmediate(fx);
    }
}

TEST_F(ParticleTest, ContentRangesReadAsNumbersOrPairsAndBadOnesAreLoadErrors) {
    ParticleSystem* ps = Make([](ParticleSystem&) {});
    // Reading returns a list of problems and changes just the fields named. A pair sets min and
    // max, a single number sets both to the same value.
    auto problems = ReadComponentFields(*ps, Json::parse(R"({ "startSpeed": [2, 5], "startSize": 0.3,
        "emission": { "rateOverDistance": 1.4, "bursts": [ { "count": 7 } ] }, "shape": { "shape": "Box" },
        "stopAction": "Destroy", "simulationSpace": "World" })"), nullptr);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(ps->startSpeed.min, 2);
    EXPECT_EQ(ps->startSpeed.max, 5);
    EXPECT_EQ(ps->startSize.min, ps->startSize.max);
    EXPECT_EQ(ps->emission.bursts.at(0).count, 7);
    EXPECT_EQ(ps->shape.shape, ParticleShape::Box);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
    // A range is written back as a pair, which the reader accepts again.
    EXPECT_EQ(WriteComponentFields(*ps, nullptr)["startSpeed"], Json::parse("[2.0, 5.0]"));
    // One mistake in each: a wrong type, a pair with three entries, an unknown enum name and an
    // unknown field. Each must be reported exactly once.
    for (const char* bad : {R"({ "startSpeed": "fast" })", R"({ "startSpeed": [1, 2, 3] })", R"({ "shape": { "shape": "Torus" } })",
                            R"({ "emission": { "rate": 3 } })"}) {
        EXPECT_EQ(ReadComponentFields(*ps, Json::parse(bad), nullptr).size(), 1u) << bad;
    }
}

} // namespace
} // namespace gm
