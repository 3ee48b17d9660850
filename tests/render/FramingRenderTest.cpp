// A fight a player can read, at the three window shapes the game is played in: with keys holding the
// stick the gunman is drawn where he stands (no stick over him), and at a map's start the arena's
// far wall stands below everything the HUD draws.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "base/Utils.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/visual/MeshRenderer.h"
#include "render/RenderTarget.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace gm::test {
namespace {

struct Size {
    int width, height;
};

class FramingRenderTest : public RenderTest {
protected:
    void Load(int map, const Size& size) {
        test::UseMemoryPrefs();
        Resources::SetContentRoot(Resources::DefaultContentRoot());
        std::string error;
        ASSERT_TRUE(ContentLoader::Install(error)) << error;
        Screen::SetResolution(size.width, size.height);
        Utils::SetStage(map);
        ASSERT_TRUE(SceneManager::LoadInto(scene, "Game"));
        for (int i = 0; i < 20; ++i) scene.Tick(1.0f / 60);
    }
    Picture Draw() { return RenderAtScreenSize(); }
    void TearDown() override { Resources::ClearCache(); }
};

constexpr Size kSizes[] = {{540, 960}, {1080, 1920}, {1280, 720}};

TEST_F(FramingRenderTest, WithKeysOnTheStickTheGunmanIsDrawnWhereHeStands) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Load(2, size);
        // The keys' pointer holds the stick at its rest point, as the window's key handling does.
        const Vec2 rest = scene.Find("/Canvas/Stick")->GetComponent<RectTransform>()->ScreenRect().center();
        scene.Service<EventSystem>().PointerDown(kKeysPointerId, rest);
        for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
        EXPECT_FALSE(scene.Find("/Canvas/Stick/Base")->activeSelf()) << "nothing drawn for keys";
        const Picture p = Draw();
        GameObject* player = scene.FindWithTag("Player");
        ASSERT_TRUE(player);
        const Vec3 s = Camera::main()->WorldToScreenPoint(player->transform().position() + Vec3(0, 0.9f, 0));
        ASSERT_TRUE(s.x > 0 && s.x < p.width && s.y > 0 && s.y < p.height) << s.x << "," << s.y;
        // His warm jacket shows round where he stands (a box a little smaller than his drawn body).
        const int half = std::max(3, int(p.height * 0.012f));
        int warm = 0;
        for (int y = int(s.y) - half; y <= int(s.y) + half; ++y)
            for (int x = int(s.x) - half; x <= int(s.x) + half; ++x) {
                const Rgb at = p.At(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1));
                warm += at.r > at.b + 40;
            }
        EXPECT_GT(warm, (2 * half + 1) * (2 * half + 1) / 4) << "the gunman's warm colour, not the stick's white ring";
        scene.Service<EventSystem>().PointerUp(kKeysPointerId, rest);
        scene.Tick(1.0f / 60);
    }
}

// The lowest pixel of the HUD's bar: every visible picture and text of the canvas in the screen's top
// half, whatever panel holds it. The drag hint and the stick are drawn low over the near floor, and
// the boss's name card across the arena on purpose (it fades at the first move): they are not the bar.
float HudBarBottom(Scene& scene, std::string& lowest) {
    const float h = static_cast<float>(Screen::height());
    float bottom = h;
    GameObject* canvas = scene.Find("/Canvas");
    if (!canvas) return bottom;
    std::vector<Graphic*> graphics;
    canvas->GetComponentsInChildren<Graphic>(graphics);
    const GameObject* card = scene.Find("/Canvas/PanelIngame/BossCard");
    for (Graphic* g : graphics) {
        if (!g->enabled() || g->color.a < 0.02f || !g->rectTransform()) continue;
        const Rect r = g->rectTransform()->ScreenRect();
        if (r.center().y < h / 2) continue;
        bool onCard = false;
        for (const Transform* t = &g->transform(); t && !onCard; t = t->parent()) onCard = &t->gameObject() == card;
        if (onCard || r.yMin() >= bottom) continue;
        bottom = r.yMin();
        lowest = g->gameObject()->name;
    }
    return bottom;
}

TEST_F(FramingRenderTest, AtAMapsStartTheFarWallStandsBelowEveryHudElement) {
    for (const int map : {2, 5})
        for (const Size& size : kSizes) {
            SCOPED_TRACE(testing::Message() << "map " << map << " at " << size.width << "x" << size.height);
            Load(map, size);
            // The far wall: the top of the wall farthest ahead, where it meets the middle of the view.
            float far = -1e9f, top = 0;
            for (GameObject* o : scene.FindGameObjectsWithTag("Block"))
                if (auto* box = o->GetComponent<BoxCollider>();
                    box && box->bounds().size.x > 3 * box->bounds().size.z && box->bounds().max().z > far) {
                    far = box->bounds().max().z;
                    top = box->bounds().max().y;
                }
            ASSERT_GT(far, -1e9f) << "no wall across the map";
            const float wallY = Camera::main()->WorldToScreenPoint(Vec3(0, top, far)).y;
            std::string lowest;
            const float hudBottom = HudBarBottom(scene, lowest);
            EXPECT_LT(wallY, hudBottom) << "the far wall's top at " << wallY << ", the HUD down to " << hudBottom << " (" << lowest << ")";
            EXPECT_GT(wallY, Screen::height() * 0.3f) << "and not far down the screen";
        }
}

// Something standing between the camera and the gunman does not hide him: his silhouette shows on it,
// and where nothing hides him he is drawn as he is.
TEST_F(FramingRenderTest, TheGunmansSilhouetteShowsThroughWhatStandsOverHim) {
    Load(2, kSizes[0]);
    GameObject* player = scene.FindWithTag("Player");
    ASSERT_TRUE(player);
    Camera* camera = Camera::main();
    const Vec3 chest = player->transform().position() + Vec3(0, 0.9f, 0);
    const Vec3 s = camera->WorldToScreenPoint(chest);
    const Picture open = Draw();
    // A blue block halfway to the camera, over his chest.
    MeshRenderer* block = Shape("Block", PrimitiveMesh::Box, glm::mix(chest, camera->transform().position(), 0.3f), {0.1f, 0.2f, 0.9f, 1});
    block->gameObject()->transform().SetLocalScale(Vec3(1.5f));
    const Picture hidden = Draw();
    const Rgb through = hidden.At(Vec2(s)), plain = open.At(Vec2(s));
    EXPECT_GT(through.r, through.b) << "his warm silhouette on the blue block: " << through;
    EXPECT_GT(plain.r, plain.b + 40) << "and in the open his own colours: " << plain;
    scene.DestroyImmediate(block->gameObject());
}

} // namespace
} // namespace gm::test
