// What content may not do to the game that loads it: entries of the content folder that cannot be
// walked, and templates or scenes that build more than the budget allows.
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/internal/ContentBuilder.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"
#include "support/TempContent.h"

namespace {

using namespace gm;
namespace fs = std::filesystem;

class Part : public Component {
public:
    int n = 0;
    void Describe(Fields& f) override { f.Field("n", n); }
};
GM_REGISTER_COMPONENT(Part)

class ContentLimitsTest : public test::EngineTest {
protected:
    void SetUp() override {
        Write("layers.json", R"({"layers": ["Default"]})");
        std::string error;
        ASSERT_TRUE(ContentLoader::Install(error)) << error;
        Scene::SetActive(&scene);
    }
    void Write(const std::string& rel, const std::string& text) { content.Write(rel, text); }
    // `count` children, each an instance of `child` (or a plain node when it is empty), with `parts`
    // components of their own.
    std::string Node(const std::string& name, int count, const std::string& child, int parts = 0) {
        std::string text = R"({"name": ")" + name + R"(", "components": [)";
        for (int i = 0; i < parts; ++i) text += std::string(i ? ", " : "") + R"({"type": "Part"})";
        text += R"(], "children": [)";
        for (int i = 0; i < count; ++i)
            text += std::string(i ? ", " : "") +
                    (child.empty() ? R"({"name": "n"})" : R"({"name": "c", "template": ")" + child + R"("})");
        return text + "]}";
    }
    static bool Mentions(const std::vector<std::string>& problems, const std::string& a, const std::string& b) {
        for (const std::string& p : problems)
            if (p.find(a) != std::string::npos && p.find(b) != std::string::npos) return true;
        return false;
    }
    test::TempContent content;
    const fs::path& root = content.Root();
    Scene scene{"test"};
};

// A symlink loop, a link to nothing, a FIFO or a device where content is looked for, and a folder
// that is a link to its own parent: each is a problem naming the entry (not an exception or a read
// that waits for a writer), and the rest still loads.
TEST_F(ContentLimitsTest, EntriesTheWalkCannotUseAreBadContentNamingThem) {
    struct Case {
        const char* entry;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"resources/Enemy/Loop.json", [](const fs::path& p) { fs::create_symlink("Loop.json", p); }, "symbolic links"},
        {"resources/Enemy/Ring.json", [](const fs::path& p) { fs::create_symlink("Ring2.json", p), fs::create_symlink("Ring.json", p.parent_path() / "Ring2.json"); },
         "symbolic links"},
        {"resources/Enemy/Back", [](const fs::path& p) { fs::create_symlink("..", p); }, "symlink loop"},
        {"scenes/Gone.json", [](const fs::path& p) { fs::create_symlink("Nowhere.json", p); }, "a link to nothing"},
        {"resources/Enemy/Pipe.json", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"resources/Level/Stage 3.json", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "not a regular file"},
        // Last: the layer names are read before anything else.
        {"layers.json", [](const fs::path& p) { fs::remove(p), mkfifo(p.c_str(), 0600); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "resources");
        fs::remove_all(root / "scenes");
        Write("resources/Enemy/Fine.json", R"({"name": "Fine"})");
        fs::create_directories((root / c.entry).parent_path());
        c.make(root / c.entry);
        Resources::ClearCache();
        std::vector<std::string> problems;
        ASSERT_NO_THROW(problems = ContentLoader::Validate()) << c.entry;
        EXPECT_TRUE(Mentions(problems, c.entry, c.says)) << c.entry << ": " << (problems.empty() ? "no problem" : problems[0]);
        EXPECT_FALSE(Mentions(problems, "Fine.json", "")) << c.entry;
    }
}

// Ten children naming the next template, twelve deep, would build 10^12 objects: each template past
// the budget is refused naming itself, as soon as the count passes, and nothing it made is left.
TEST_F(ContentLimitsTest, AFanOutOfTemplatesIsRefusedNamingTheTemplate) {
    for (int i = 0; i < 12; ++i)
        Write("resources/Fan/T" + std::to_string(i) + ".json", Node("T", i < 11 ? 10 : 0, "Fan/T" + std::to_string(i + 1)));
    const auto problems = ContentLoader::Validate();
    const size_t limit = ContentBuilder::kBudget.objects;
    for (int i = 0; i < 12; ++i) {
        // T8 builds 1111 objects; T7, 11111.
        const bool over = i <= 7;
        EXPECT_EQ(Mentions(problems, "Fan/T" + std::to_string(i) + ".json builds more than " + std::to_string(limit) + " objects", ""), over) << i;
    }
    EXPECT_EQ(problems.size(), 8u);
    test::LogCapture log;
    EXPECT_EQ(Instantiate(PrefabRef(Resources::TryLoad("Fan/T0"))), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_TRUE(log.Contains("T0.json builds more than"));
}

// The other limits: components built from one template, and the objects one scene may hold when
// templates that are each within the budget are instantiated into it again and again.
TEST_F(ContentLimitsTest, ComponentsAndASceneFullOfObjectsHaveLimitsToo) {
    Write("resources/Many/Leaf.json", Node("Leaf", 0, "", 30));
    Write("resources/Many/Parts.json", Node("Parts", 700, "Many/Leaf"));
    const auto problems = ContentLoader::Validate();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(Mentions(problems, "Parts.json builds more than", "components")) << problems[0];

    Write("resources/Big/Row.json", Node("Row", 90, ""));
    Write("resources/Big/Block.json", Node("Block", 90, "Big/Row"));  // 8191 objects
    Resources::ClearCache();
    const PrefabRef block(Resources::TryLoad("Big/Block"));
    test::LogCapture log;
    int made = 0;
    while (made < 10 && Instantiate(block)) ++made;
    EXPECT_EQ(made, static_cast<int>(ContentBuilder::kBudget.sceneObjects / 8191));
    EXPECT_LE(scene.ObjectCount(), ContentBuilder::kBudget.sceneObjects);
    EXPECT_TRUE(log.Contains("the scene would hold more than"));
}

} // namespace
