// Scene and template loading: fields of every kind, node paths, template instances with overrides,
// the creation order, and load errors that name the file, the node and the field.
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/internal/ContentBuilder.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace {

// Writes small scenes and templates into a temporary content folder, hands them to the loader and
// checks the live objects or the error text that comes back. Probe carries the fields the JSON
// fills and appends its Awake and Start calls to a shared journal, so a test can compare their
// order. Mounter stands for components that pick a template from a plain string. The fixture
// installs the layer names first, then makes its scene active and empties the journal before a
// test body runs; the bodies write their own files and must do so before they load, validate or
// instantiate.
enum class Mood : int32_t { Calm, Angry, Sleepy };

} // namespace

// Content may give a mood by name or by number: "Angry" reads as Mood::Angry, 2 reads as Sleepy,
// and an unlisted name such as "Happy" is a load error. Writing back gives the name.
GM_ENUM_NAMES(Mood, Calm, Angry, Sleepy)

namespace {

using namespace gm;

// One list for the whole process, so entries outlive the scene that made them; SetUp clears it, or
// one test's calls would show up in the next test's comparison.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A plain struct, not a component: having a Describe of its own is what lets it be a nested object
// or a list element. Members the JSON leaves out keep these defaults, so { "damage": 3 } still has
// range 2.
struct Hit {
    int damage = 1;
    float range = 2;
    void Describe(Fields& f) { f.Field("damage", damage).Field("range", range); }
};

// Describe serves both directions, filling the fields from JSON at load and giving their values to
// WriteComponentFields, so a field missing there is neither read nor written, and its name in a
// file is refused as unknown.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool armed = false;
    std::string label;
    Vec3 offset{0};
    Color tint;
    Mood mood = Mood::Calm;
    LayerMask mask;
    Ref<GameObject> target;
    Ref<Probe> partner;
    std::vector<Ref<GameObject>> points;
    PrefabRef spawn;
    Hit hit;
    std::vector<Hit> hits;
    void Describe(Fields& f) override {
        f.Field("count", count).Field("speed", speed).Field("armed", armed).Field("label", label);
        f.Field("offset", offset).Field("tint", tint).Field("mood", mood).Field("mask", mask);
        f.Field("target", target).Field("partner", partner).Field("points", points).Field("spawn", spawn);
        f.Field("hit", hit).Field("hits", hits);
    }
    void Awake() override {
        // Recorded before the spawn below, so the spawner's own line comes ahead of those of the
        // tree it builds.
        Journal().push_back("Awake " + gameObject()->name);
        // The label is a switch: other tests set spawn just to check the reference or the template
        // graph, and must not get extra objects. It works because the fields are filled before
        // Awake runs.
        if (spawn && label == "spawner") Instantiate(spawn);
    }
    void Start() override { Journal().push_back("Start " + gameObject()->name); }
};
// Makes "type": "Probe" in a file resolve to this class; a type nobody registered, such as "Nope",
// is a load error.
GM_REGISTER_COMPONENT(Probe)

// Builds the template its kind names, as a weapon mount builds its gun: no field holds a template.
class Mounter : public Component {
public:
    std::string kind = "Gun";
    void Describe(Fields& f) override {
        f.Field("kind", kind);
        // Comes after the field is read, so the path is made from the loaded value: no kind in the
        // file gives Weapon/Gun, and "Nope" gives Weapon/Nope. The first argument is the field
        // that errors and cycle chains name, as in Mounter.kind.
        f.BuildsTemplate("kind", "Weapon/" + kind);
    }
};
GM_REGISTER_COMPONENT(Mounter)

class ContentTest : public test::EngineTest {
protected:
    void SetUp() override {
        // A layer's number is its place in this list, so UI is 5, Player 6, Enemy 7 and Block 8;
        // the empty names keep the places between. The numbers expected in the tests depend on
        // this order.
        Write("layers.json", R"({"layers": ["Default", "", "", "", "", "UI", "Player", "Enemy", "Block"]})");
        std::string error;
        ASSERT_TRUE(ContentLoader::Install(error)) << error;
        Scene::SetActive(&scene);
        Journal().clear();
    }
    void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
    // Expects the load to fail and returns its message. The expectation does not stop the test, so
    // a scene that loads by mistake is reported and the remaining cases still run.
    std::string LoadError(const std::string& sceneName) {
        std::string error;
        EXPECT_FALSE(ContentLoader::LoadScene(scene, sceneName, error));
        return error;
    }
    test::TempContent content;
    // Bound to the folder object above it, so it must stay declared after content: members are
    // initialised in declaration order.
    const std::filesystem::path& root = content.Root();
    Scene scene{"test"};
};

// A comes first in the file yet points at B and its child, so references can be resolved only once
// the objects of the whole file exist. A path with a leading slash starts at the scene's top;
// "Muzzle/Tip" starts at the node that holds the component.
TEST_F(ContentTest, SceneFieldsOfEveryKindAndReferencesToLaterObjects) {
    Write("resources/Fx/Spark.json", R"({ "name": "Spark" })");
    Write("scenes/Main.json", R"(// comments are allowed
    { "objects": [
      { "name": "A", "tag": "Player", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [ { "type": "Probe", "count": 7, "speed": 2.5, "armed": true, "label": "a",
          "offset": [0, 1.5, 0], "tint": "#ff000080", "mood": "Angry", "mask": ["Enemy", "Block"],
          "target": "/B/Child", "partner": "/B", "points": ["Muzzle", "Muzzle/Tip"], "spawn": "Fx/Spark",
          "hit": { "damage": 3 }, "hits": [ { "range": 5 }, { "damage": 9, "range": 1 } ] } ],
        "children": [ { "name": "Muzzle", "children": [ { "name": "Tip" } ] } ] },
      { "name": "B", "active": false, "components": [ { "type": "Probe", "mood": 2 } ],
        "children": [ { "name": "Child" } ] }
    ] })");
    std::string error;
    ASSERT_TRUE(ContentLoader::LoadScene(scene, "Main", error)) << error;
    GameObject* a = scene.Find("/A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->layer, 6);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);
    Probe* p = a->GetComponent<Probe>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->armed);
    EXPECT_EQ(p->label, "a");
    EXPECT_EQ(p->offset, Vec3(0, 1.5f, 0));
    // The last two hex digits are alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(p->mood, Mood::Angry);
    // One bit for each named layer: Enemy is 7 and Block is 8, giving 128 + 256 = 384.
    EXPECT_EQ(p->mask.value, (1u << 7) | (1u << 8));
    EXPECT_EQ(p->target.Get(), scene.Find("/B/Child"));
    ASSERT_TRUE(p->partner);
    // B is inactive and gave its mood as the number 2; the reference to its component resolves all
    // the same.
    EXPECT_EQ(p->partner->mood, Mood::Sleepy);
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1]->name, "Tip");
    ASSERT_TRUE(p->spawn);
    EXPECT_EQ(p->spawn.path(), "Fx/Spark");
    EXPECT_EQ(p->hit.damage, 3);
    // The file gave only the damage, so the range is still the struct's default.
    EXPECT_FLOAT_EQ(p->hit.range, 2);
    ASSERT_EQ(p->hits.size(), 2u);
    EXPECT_EQ(p->hits[1].damage, 9);
    EXPECT_FALSE(scene.Find("/B")->activeSelf());

    // The same description writes the live values back out.
    Json written = WriteComponentFields(*p, nullptr);
    EXPECT_EQ(written["mood"], "Angry");
    EXPECT_EQ(written["mask"], Json::array({"Enemy", "Block"}));
    EXPECT_EQ(written["hits"][1]["damage"], 9);
}

// The scene places Enemy/Knife, which itself places Weapon/Gun, and overrides nodes at both
// depths. Override keys are node paths from the instance's root, the empty key being the root
// itself, and each one changes just the members it lists.
TEST_F(ContentTest, TemplateInstancesWithOverridesAndNesting) {
    Write("resources/Weapon/Gun.json", R"({ "name": "Gun", "components": [ { "type": "Probe", "label": "gun",
        "target": "Barrel" } ], "children": [ { "name": "Barrel", "position": [0, 0, 1] } ] })");
    Write("resources/Enemy/Knife.json", R"({ "name": "EnemyKnife", "tag": "Enemy",
        "components": [ { "type": "Probe", "count": 30, "target": "Hand/Gun/Barrel" } ],
        "children": [ { "name": "Hand", "children": [ { "template": "Weapon/Gun" } ] } ] })");
    Write("scenes/Main.json", R"({ "objects": [
      { "template": "Enemy/Knife", "name": "Knife 1", "position": [5, 0, 0],
        "overrides": { "": { "Probe": { "count": 40 } }, "Hand/Gun": { "position": [0, 1, 0], "Probe": { "speed": 9, "enabled": false } } } }
    ] })");
    std::string error;
    ASSERT_TRUE(ContentLoader::LoadScene(scene, "Main", error)) << error;
    GameObject* knife = scene.Find("/Knife 1");
    ASSERT_TRUE(knife);
    // The instance was renamed but gave no tag, so the template's tag stays.
    EXPECT_EQ(knife->tag, "Enemy");
    EXPECT_EQ(knife->transform().position(), Vec3(5, 0, 0));
    Probe* kp = knife->GetComponent<Probe>();
    EXPECT_EQ(kp->count, 40);
    GameObject* gun = scene.Find("/Knife 1/Hand/Gun");
    ASSERT_TRUE(gun);
    // Local, since the world position would also include the knife's own x of 5.
    EXPECT_EQ(gun->transform().localPosition(), Vec3(0, 1, 0));
    Probe* gp = gun->GetComponent<Probe>();
    // Merged, not replaced: the override set speed and enabled, and the label from the gun's
    // template survives.
    EXPECT_EQ(gp->label, "gun");
    EXPECT_FLOAT_EQ(gp->speed, 9);
    EXPECT_FALSE(gp->enabled()) << "an instance can switch a template's component off";
    EXPECT_TRUE(kp->enabled());
    // Paths inside a template start at that template's root.
    EXPECT_EQ(gp->target.Get(), scene.Find("/Knife 1/Hand/Gun/Barrel"));
    // Two spellings meet at one object: the gun says "Barrel" from its own root, the knife says
    // "Hand/Gun/Barrel" from its root. Renaming the knife breaks neither, as a path does not
    // include the root's name.
    EXPECT_EQ(kp->target.Get(), gp->target.Get());
}

TEST_F(ContentTest, AnObjectInstantiatedDuringACreationStepIsCreatedAtOnce) {
    Write("resources/Level/Map.json", R"({ "name": "Map", "components": [ { "type": "Probe" } ],
        "children": [ { "name": "Enemy", "components": [ { "type": "Probe" } ] } ] })");
    Write("scenes/Main.json", R"({ "objects": [
      { "name": "Controller", "components": [ { "type": "Probe", "label": "spawner", "spawn": "Level/Map" } ] },
      { "name": "Player", "components": [ { "type": "Probe" } ] }
    ] })");
    std::string error;
    ASSERT_TRUE(ContentLoader::LoadScene(scene, "Main", error)) << error;
    // Start waits for the first tick; before it the journal holds just the four Awake lines.
    scene.Tick(1 / 60.f);
    std::vector<std::string> expected = {"Awake Controller", "Awake Map",        "Awake Enemy",  "Awake Player",
                                         "Start Controller", "Start Map",        "Start Enemy",  "Start Player"};
    // Map and Enemy come before Player although Player stands in the scene file and they do not:
    // the tree built inside Controller's Awake runs its own steps before the load goes on to
    // Player. The Start calls keep that same order.
    EXPECT_EQ(Journal(), expected);
}

TEST_F(ContentTest, LoadErrorsNameTheFileTheNodeAndTheField) {
    Write("resources/Enemy/Bad.json", R"({ "name": "Bad", "children": [ { "name": "Arm",
        "components": [ { "type": "Probe", "speed": "fast" } ] } ] })");
    // The scene name is both the file's name and the name to load. The message must contain each
    // listed fragment, so its wording can change as long as file, node and field stay in it.
    struct Case {
        const char* scene;
        const char* text;
        std::vector<std::string> mustMention;
    };
    // Blame goes to the file that holds the mistake: InsideTemplate must name Bad.json, while
    // BadOverride and BadEnabled use the same broken template and must still name the scene file
    // with the wrong override. Nested nodes are given as a path, such as A/B.
    const Case cases[] = {
        {"UnknownField", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "sped": 1} ]} ]})",
         {"UnknownField.json", "node \"A\"", "Probe", "\"sped\""}},
        {"WrongType", R"({"objects": [ {"name": "A", "children": [ {"name": "B", "components": [ {"type": "Probe", "count": "x"} ]} ]} ]})",
         {"WrongType.json", "node \"A/B\"", "\"count\"", "whole number"}},
        {"UnknownType", R"({"objects": [ {"name": "A", "components": [ {"type": "Nope"} ]} ]})",
         {"UnknownType.json", "Nope"}},
        {"NoTemplate", R"({"objects": [ {"name": "A", "template": "Enemy/Missing"} ]})", {"Enemy/Missing"}},
        {"BadPath", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "target": "/Nowhere"} ]} ]})",
         {"\"target\"", "/Nowhere"}},
        {"BadLayer", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "mask": ["Ghost"]} ]} ]})",
         {"\"mask\"", "Ghost"}},
        {"BadEnum", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "mood": "Happy"} ]} ]})",
         {"\"mood\"", "Happy"}},
        {"UnknownMember", R"({"objects": [ {"name": "A", "positon": [0, 0, 0]} ]})", {"positon"}},
        {"InsideTemplate", R"({"objects": [ {"name": "A", "template": "Enemy/Bad"} ]})",
         {"Bad.json", "node \"Arm\"", "\"speed\""}},
        {"BadOverride", R"({"objects": [ {"template": "Enemy/Bad", "overrides": {"Leg": {"position": [0, 0, 0]}}} ]})",
         {"BadOverride.json", "Leg"}},
        {"BadEnabled", R"({"objects": [ {"template": "Enemy/Bad", "overrides": {"Arm": {"Probe": {"enabled": 1}}}} ]})",
         {"BadEnabled.json", "\"enabled\""}},
        {"NotJson", R"({"objects": [ )", {"NotJson.json"}},
    };
    for (const Case& c : cases) {
        // The files are left in place from case to case, because the Validate call after the loop
        // counts them all.
        Write(std::string("scenes/") + c.scene + ".json", c.text);
        std::string error = LoadError(c.scene);
        for (const std::string& m : c.mustMention) EXPECT_NE(error.find(m), std::string::npos) << c.scene << ": " << error;
        // Nothing of a scene that failed to load is left behind.
        EXPECT_EQ(scene.ObjectCount(), 0u) << c.scene;
    }
    auto problems = ContentLoader::Validate();
    // Twelve scenes with one problem each, plus Bad.json reported for itself, make 13.
    EXPECT_EQ(problems.size(), std::size(cases) + 1) << "every bad file, and the bad template itself";
}

// Hostile or mistyped content: each file is refused at load with the file, the node and the field named,
// instead of an uncaught exception, a stack overflow or a build that never ends.
TEST_F(ContentTest, HostileContentIsBadContentNamingWhereAndWhat) {
    // Each level opens an object and an array, so a depth of 50000 nests about 100000 brackets.
    // The text is built in loops, so the test itself does not recurse.
    auto deepChildren = [](int depth) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text + "]}";
    };
    std::string deepField = R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "hit": )";
    // The brackets balance and the closing text ends every open object, so the JSON is well formed
    // and its depth is the one thing wrong with it.
    deepField.append(300000, '[').append(300000, ']').append("} ]} ]}");
    struct Case {
        const char* scene;
        std::string text;
        std::vector<std::string> mustMention;
    };
    // The numbers fail at different stages. 1e999 does not fit a double, so the parser stops and
    // can give just line and column. 1e30 would fit a float and is refused by a range check that
    // knows node and field. 1e300 is a valid double, but too large for a whole number.
    const Case cases[] = {
        {"NameNumber", R"({"objects": [ {"name": 5} ]})", {"NameNumber.json", "\"name\" must be a string"}},
        {"ChildNameNumber", R"({"objects": [ {"name": "A", "children": [ {"name": []} ]} ]})", {"\"name\" must be a string"}},
        {"PastDouble", R"({"objects": [ {"name": "A", "position": [0, 1e999, 0]} ]})", {"PastDouble.json", "line 1, column"}},
        {"FarPosition", R"({"objects": [ {"name": "A", "position": [1e30, 0, 0]} ]})", {"node \"A\"", "\"position\"", "outside"}},
        {"HugeScale", R"({"objects": [ {"name": "A", "scale": 1e9} ]})", {"node \"A\"", "\"scale\"", "outside"}},
        {"HugeFieldNumber", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "speed": -1e30} ]} ]})",
         {"node \"A\"", "\"speed\"", "outside"}},
        {"WholeNumberPastLong", R"({"objects": [ {"name": "A", "components": [ {"type": "Probe", "count": 1e300} ]} ]})",
         {"\"count\"", "out of range"}},
        {"DeepChildren", deepChildren(50000), {"DeepChildren.json", "nested deeper than"}},
        {"DeepField", deepField, {"DeepField.json", "nested deeper than"}},
    };
    for (const Case& c : cases) {
        Write(std::string("scenes/") + c.scene + ".json", c.text);
        std::string error = LoadError(c.scene);
        for (const std::string& m : c.mustMention) EXPECT_NE(error.find(m), std::string::npos) << c.scene << ": " << error;
        EXPECT_EQ(scene.ObjectCount(), 0u) << c.scene;
    }
    // No template is written here, so the count is exactly the nine scenes.
    EXPECT_EQ(ContentLoader::Validate().size(), std::size(cases));
}

// A template that reaches itself, through a field or an instance, would build for ever at run time
// (a muzzle flash whose template is the player): loading finds it and names the use that closes it.
TEST_F(ContentTest, TemplatesThatReachThemselvesAreFoundAtLoad) {
    // Files are given as resource paths without folder or extension. An empty mustMention marks a
    // set that must validate with no problem, which guards against reporting harmless references
    // as cycles.
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> mustMention;
    };
    const Case cases[] = {
        {{{"Fx/Self", R"({"name": "Self", "components": [ {"type": "Probe", "spawn": "Fx/Self"} ]})"}},
         {"Self.json", "Probe.spawn", "Fx/Self -(Probe.spawn)-> Fx/Self"}},
        {{{"Fx/Flash", R"({"name": "Flash", "children": [ {"name": "Arm", "template": "Player/Hero"} ]})"},
          {"Player/Hero", R"({"name": "Hero", "children": [ {"name": "Gun", "components": [ {"type": "Probe", "spawn": "Fx/Flash"} ]} ]})"}},
         {"node \"Gun\"", "Probe.spawn", "the templates reach themselves"}},
        // Through a template code picks from a field, its default here: the flash is a shooter, whose gun
        // (from its kind) spawns the flash.
        {{{"Fx/Flash", R"({"template": "Enemy/Shooter"})"},
          {"Enemy/Shooter", R"({"name": "Shooter", "components": [ {"type": "Mounter"} ]})"},
          {"Weapon/Gun", R"({"name": "Gun", "children": [ {"name": "Muzzle", "components": [ {"type": "Probe", "spawn": "Fx/Flash"} ]} ]})"}},
         {"Flash.json", "the templates reach themselves", "Enemy/Shooter -(Mounter.kind)-> Weapon/Gun -(Probe.spawn)-> Fx/Flash"}},
        {{{"Enemy/Shooter", R"({"name": "Shooter", "components": [ {"type": "Mounter", "kind": "Nope"} ]})"}},
         {"Shooter.json", "\"kind\"", "no template \"Weapon/Nope\""}},
        {{{"Fx/Hit", R"({"name": "Hit", "components": [ {"type": "Probe", "hits": [ {"damage": 1} ], "spawn": "Fx/Ok"} ]})"},
          {"Fx/Ok", R"({"name": "Ok"})"}},
         {}},
    };
    for (const Case& c : cases) {
        // Each case needs the folder to itself: a template left from the case before could add a
        // problem or close a cycle.
        std::filesystem::remove_all(root / "resources");
        for (const auto& [path, text] : c.files) Write("resources/" + path + ".json", text);
        // Cases reuse paths such as Fx/Flash with different text, so a cached template would hide
        // the new file.
        Resources::ClearCache();
        auto problems = ContentLoader::Validate();
        if (c.mustMention.empty()) {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // A cycle through two or three templates is still one problem, not one for each member.
        // Asserting also protects the index below.
        ASSERT_EQ(problems.size(), 1u) << c.files.front().first;
        for (const std::string& m : c.mustMention) EXPECT_NE(problems[0].find(m), std::string::npos) << problems[0];
    }
}

TEST_F(ContentTest, ResourcePathsStayInsideTheResourcesFolder) {
    // A real, valid template right beside the resources folder, so "../secret" is refused for
    // where it points and not because nothing is there.
    Write("secret.json", R"({ "name": "Secret" })");
    Write("resources/Ok.json", R"({ "name": "Ok" })");
    // Shows that the folder is found at all; otherwise the refusals below would pass for the wrong
    // reason.
    EXPECT_TRUE(Resources::Exists("Ok"));
    // "a/../../secret" climbs out after first going in, and "./Ok" names a file that exists but
    // not in its plain form; both are refused like the absolute path.
    for (const char* bad : {"../secret", "/etc/passwd", "a/../../secret", "", "./Ok"}) {
        EXPECT_FALSE(Resources::Exists(bad)) << bad;
        EXPECT_FALSE(Resources::TryLoad(bad)) << bad;
    }
}

TEST_F(ContentTest, InstantiatePlacesTheCopyAndABadTemplateGivesNull) {
    Write("resources/Item/Coin.json", R"({ "name": "Coin", "components": [ { "type": "Probe" } ] })");
    Write("resources/Item/Broken.json", R"({ "name": "Broken", "components": [ { "type": "Probe", "count": 1.5 } ] })");
    GameObject* parent = scene.CreateObject("Parent");
    // Moved off the origin so that world and local positions differ: the coin asked for at x = 1
    // ends up at local x = -9, and a position taken as local would put it at 11.
    parent->transform().SetPosition(Vec3(10, 0, 0));
    GameObject* coin = Instantiate(PrefabRef(Resources::Load("Item/Coin")), Vec3(1, 2, 3), math::Euler(Vec3(0, 45, 0)),
                                   &parent->transform());
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->transform().parent(), &parent->transform());
    EXPECT_NEAR(glm::distance(coin->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);
    // The coin's Awake has already run by the time Instantiate returns.
    EXPECT_EQ(Journal().back(), "Awake Coin");
    gm::test::LogCapture log;
    // Taken with Parent and Coin already present, so an equal count afterwards means the failed
    // build left nothing behind.
    size_t before = scene.ObjectCount();
    EXPECT_EQ(Instantiate(PrefabRef(Resources::Load("Item/Broken"))), nullptr);
    EXPECT_TRUE(log.Contains("Broken.json"));
    EXPECT_EQ(scene.ObjectCount(), before);
    // An empty reference gives null just as a broken template does, so callers have one result to
    // test.
    EXPECT_EQ(Instantiate(PrefabRef()), nullptr);
}

} // namespace
