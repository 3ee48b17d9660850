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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UI.h"
#include "ui/UIController.h"
#include "engine/content/BuildPaths.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace gm::test {
namespace {

TEST_F(RenderTest, TheGameSceneShowsTheMapWithThePlayerInFront) {
    test::UseMemoryPrefs();
    Resources::SetContentRoot(Resources::DefaultContentRoot());
    std::string error;
    ASSERT_TRUE(ContentLoader::Install(error)) << error;
    // The phone's own screen: the camera rig's framing is made for it.
    Screen::Reset();
    ASSERT_TRUE(SceneManager::LoadInto(scene, "Game"));
    for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);

    GlContext& gl = GlContext::Get();
    render::RenderTarget phone;
    ASSERT_TRUE(phone.Create(Screen::width(), Screen::height(), error)) << error;
    gl.renderer->Render(scene, phone.framebuffer(), phone.width(), phone.height());
    const gm::test::Picture p(phone.width(), phone.height(), render::ReadPixels(phone.framebuffer(), phone.width(), phone.height()));
    render::WritePng(std::string(gm::build::BinaryDir()) + "/render-game-scene.png", p.width, p.height,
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

    // The HUD's stage caption is drawn inside its rectangle, in its own colour.
    UIController* hud = UI::Instance();
    ASSERT_TRUE(hud);
    Text* caption = hud->txt_Stage.Get();
    ASSERT_TRUE(caption);
    EXPECT_FALSE(caption->text.empty());
    const Rect r = caption->rectTransform()->ScreenRect();
    const int x0 = int(r.xMin()), y0 = int(r.yMin()), x1 = int(r.xMax()), y1 = int(r.yMax());
    const int inCaptionColour = (x1 - x0) * (y1 - y0) - p.CountUnlike(caption->color, x0, y0, x1, y1, 40);
    EXPECT_GT(inCaptionColour, 100) << "glyph pixels of \"" << caption->text << "\" inside " << x0 << "," << y0 << "-" << x1
                                    << "," << y1;
    Resources::ClearCache();
}

} // namespace
} // namespace gm::test
