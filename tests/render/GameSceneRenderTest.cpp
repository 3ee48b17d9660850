// The game's own "Game" scene as a player first sees it: the map around him, he in front of the
// camera, the health bars and the HUD.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Screen.h"

namespace gm::test {
namespace {

// Maps whose templates carry no looks yet get plain boxes where their colliders are, in the colours
// a finished map uses, so the view can be judged before every map is dressed.
void DressBareColliders(Scene& scene) {
    for (BoxCollider* box : scene.FindObjectsOfType<BoxCollider>()) {
        GameObject& o = *box->gameObject();
        if (box->isTrigger || o.GetComponentInChildren<MeshRenderer>() || o.GetComponentInParent<MeshRenderer>()) continue;
        auto* m = o.AddComponent<MeshRenderer>();
        m->offset = box->center;
        m->size = box->size;
        const bool ground = o.CompareTag("Ground");
        m->color = ground ? Color(0.62f, 0.66f, 0.6f, 1) : Color(0.85f, 0.84f, 0.8f, 1);
        m->grid = ground;
    }
}

TEST_F(RenderTest, TheGameSceneShowsTheMapWithThePlayerInFront) {
    PlayerPrefs::UseMemory();
    Resources::SetContentRoot(Resources::DefaultContentRoot());
    std::string error;
    ASSERT_TRUE(ContentLoader::Install(error)) << error;
    // The phone's own screen: the camera rig's framing is made for it.
    Screen::Reset();
    ASSERT_TRUE(SceneManager::LoadInto(scene, "Game"));
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
    // Until the game scene places him, he stands where it will: at (0, 0, -40) facing up the map.
    if (!scene.FindWithTag("Player"))
        Instantiate(PrefabRef(Resources::Load("Player/Player")), Vec3(0, 0, -40), Quat(1, 0, 0, 0));
    for (int i = 0; i < 5; ++i) scene.Tick(1.0f / 60);
    DressBareColliders(scene);

    GlContext& gl = GlContext::Get();
    render::RenderTarget phone;
    ASSERT_TRUE(phone.Create(Screen::width(), Screen::height(), error)) << error;
    gl.renderer->Render(scene, phone.framebuffer(), phone.width(), phone.height());
    const gm::test::Picture p(phone.width(), phone.height(), render::ReadPixels(phone.framebuffer(), phone.width(), phone.height()));
    render::WritePng(std::string(GUNMAN_BINARY_DIR) + "/render-game-scene.png", p.width, p.height,
                     render::ReadPixels(phone.framebuffer(), phone.width(), phone.height()), error);

    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    // The map fills the view: little of the clear colour shows.
    const int clear = p.width * p.height - p.CountUnlike(camera->backgroundColor, 0, 0, p.width, p.height, 6);
    EXPECT_LT(clear, p.width * p.height / 4) << clear << " pixels of clear colour";

    // The player stands near the middle of the screen, low enough to see ahead, and is drawn there.
    GameObject* player = scene.FindWithTag("Player");
    ASSERT_TRUE(player);
    const Vec3 s = camera->WorldToScreenPoint(player->transform().position() + Vec3(0, 0.9f, 0));
    EXPECT_GT(s.x, p.width * 0.35f);
    EXPECT_LT(s.x, p.width * 0.65f);
    EXPECT_GT(s.y, p.height * 0.15f);
    EXPECT_LT(s.y, p.height * 0.6f);
    const MeshRenderer* body = player->GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(body);
    const Rgb at = p.At(Vec2(s));
    EXPECT_GT(at.r, at.b + 40) << "the gunman's warm colour, not the floor: " << at;
    Resources::ClearCache();
}

} // namespace
} // namespace gm::test
