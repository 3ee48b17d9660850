// A boss's wind-up mark as a player sees it: on the bomber's map at the portrait size, a bomb in
// flight lays its disc on the floor where it will come down, and the floor there turns its warm red.
#include <cmath>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "base/Utils.h"
#include "bosses/LandingMark.h"
#include "bosses/WindUpMark.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Screen.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace gm::test {
namespace {

class BossTelegraphRenderTest : public RenderTest {
protected:
    void TearDown() override { Resources::ClearCache(); }
};

TEST_F(BossTelegraphRenderTest, ABombsLandingDiscReddensTheFloorWhereItWillComeDown) {
    test::UseMemoryPrefs();
    Resources::SetContentRoot(Resources::DefaultContentRoot());
    std::string error;
    ASSERT_TRUE(ContentLoader::Install(error)) << error;
    Screen::SetResolution(540, 960);
    Utils::SetStage(13);
    ASSERT_TRUE(SceneManager::LoadInto(scene, "Game"));
    for (int i = 0; i < 10; ++i) scene.Tick(1.0f / 60);
    GameObject* player = scene.FindWithTag("Player");
    ASSERT_TRUE(player);

    // A bomb thrown past him, as the bomber's are: out of its hand and rolling forward.
    const auto bombTemplate = Resources::Load("Bullet/BulletBomb");
    ASSERT_TRUE(bombTemplate);
    const Vec3 from = player->transform().position() + Vec3(-2.5f, 1.2f, -5);
    const Quat heading = math::Euler(0, 90, 0);
    GameObject* bomb = Instantiate(*bombTemplate, &from, &heading, nullptr);
    ASSERT_TRUE(bomb);
    for (int i = 0; i < 2; ++i) scene.Tick(1.0f / 60);
    WindUpMark* disc = bomb->GetComponent<LandingMark>()->mark.Get();
    ASSERT_TRUE(disc && disc->Shown());
    const Vec3 at = disc->transform().position();
    EXPECT_GT(at.x, bomb->transform().position().x + 0.3f) << "ahead of the bomb, where it comes down";

    // The floor round the disc's centre turns redder with the disc than without it.
    const Picture shown = RenderAtScreenSize();
    disc->Hide();
    const Picture bare = RenderAtScreenSize();
    int redder = 0;
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2832f * i / 12;
        const Vec3 s = Camera::main()->WorldToScreenPoint(at + Vec3(0.45f * std::cos(a), 0, 0.45f * std::sin(a)));
        const Rgb with = shown.At(int(s.x), int(s.y));
        const Rgb without = bare.At(int(s.x), int(s.y));
        redder += with.r - with.b > without.r - without.b + 25;
    }
    EXPECT_GE(redder, 9) << "of 12 points round the disc's centre";
}

} // namespace
} // namespace gm::test
