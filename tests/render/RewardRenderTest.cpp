// The reward screens of the shipped "Game" scene as drawn: coins bursting out of a drop and flying
// to the player with the counter counting up, and the shop's nine weapons with their previews.
#include <string>

#include <gtest/gtest.h>

#include "engine/content/BuildPaths.h"
#include "RenderFixture.h"
#include "characters/Player.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/CreateController.h"
#include "game/ObjectPooling.h"
#include "base/Utils.h"
#include "ui/SelectWeapon.h"
#include "ui/ShopController.h"
#include "ui/UI.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace gm::test {
namespace {

// Each test calls Load() first, steps the scene with Frames() and checks the pixels Shot()
// returns. Shot() draws at the full screen size because interface rectangles and camera points are
// given in those pixels, which the small shared target could not match.
class RewardRenderTest : public RenderTest {
protected:
    void Load() {
        test::UseMemoryPrefs();
        Resources::SetContentRoot(Resources::DefaultContentRoot());
        std::string error;
        ASSERT_TRUE(ContentLoader::Install(error)) << error;
        // The pool is static and outlives a scene, so entries left by an earlier test must go
        // before this scene loads.
        ObjectPooling::dic_PoolingObject().clear();
        // Undoes the small resolution that SetUp() chose; Shot() takes its size from Screen.
        Screen::Reset();
        // Stage and saved level are written before the load, so whatever reads them while the
        // scene starts finds stage 1, level 1.
        Utils::SetStage(1);
        PlayerPrefs::SetString("stageData", R"({"stage":1,"level":1})");
        ASSERT_TRUE(SceneManager::LoadInto(scene, "Game"));
        Frames(2);
    }
    // Time advances in fixed steps of 1/60 s whatever the machine's speed, so 30 frames are always
    // half a second of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(1.0f / 60);
    }
    Picture Shot(const std::string& file) {
        std::string error;
        render::RenderTarget phone;
        EXPECT_TRUE(phone.Create(Screen::width(), Screen::height(), error)) << error;
        GlContext::Get().renderer->Render(scene, phone.framebuffer(), phone.width(), phone.height());
        auto pixels = render::ReadPixels(phone.framebuffer(), phone.width(), phone.height());
        // The PNG is for people to look at; the checks use the returned pixels. It is written
        // before the pixels are moved into the Picture.
        render::WritePng(std::string(gm::build::BinaryDir()) + "/" + file, phone.width(), phone.height(), pixels, error);
        return Picture(phone.width(), phone.height(), std::move(pixels));
    }
    // Pixels of the coins' gold inside a box around a screen point.
    static int Gold(const Picture& p, Vec3 at, int half) {
        // The box is clipped to the picture because At() does no bounds check. With at.x = 30 and
        // half = 70, x runs from 0 to 99; a point far outside leaves an empty range and counts 0.
        const int x0 = std::max(0, int(at.x) - half), y0 = std::max(0, int(at.y) - half);
        const int x1 = std::min(p.width, int(at.x) + half), y1 = std::min(p.height, int(at.y) + half);
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = p.At(x, y);
                // The low blue limit is what keeps white and pale grey pixels from counting as
                // gold.
                n += c.r > 200 && c.g > 150 && c.b < 110;
            }
        return n;
    }
};

TEST_F(RewardRenderTest, CoinsBurstOutFlyToThePlayerAndTheCounterCountsUp) {
    Load();
    PlayerController* player = Player::Instance();
    ASSERT_TRUE(player);
    const Vec3 drop = player->transform().position() + Vec3(2.5f, 0, 5);
    ASSERT_TRUE(CreateController::Instance()->CreateMoney(drop));
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    Frames(20);  // mid-burst
    const Picture burst = Shot("render-coins-burst.png");
    EXPECT_GT(Gold(burst, camera->WorldToScreenPoint(drop + Vec3(0, 0.7f, 0)), 70), 30) << "coins around the drop";
    Frames(22);  // on their way
    Shot("render-coins-flying.png");
    // Steps one frame at a time for at most 240 frames, 4 s, and stops on the first that has
    // money, so the later checks start from the first payment. A total above zero beforehand would
    // end the wait at once.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 240 && Utils::GetTotalMoney() == 0; ++i) Frames(1);
        return Utils::GetTotalMoney() > 0;
    }());
    // A tenth of a second on, the label must already show the total while its scale is still above
    // 1.
    Frames(6);
    Shot("render-coins-counted.png");
    EXPECT_EQ(UI::Instance()->txt_Money->text, std::to_string(Utils::GetTotalMoney()));
    EXPECT_GT(UI::Instance()->txt_Money->transform().localScale().x, 1.0f) << "the counter pulses as it counts";
    Resources::ClearCache();
}

TEST_F(RewardRenderTest, TheShopShowsNineWeaponsWithPricesBadgesLocksAndAPreview) {
    Load();
    UIController* ui = UI::Instance();
    ASSERT_TRUE(ui && ui->btnShop->Click());
    Frames(30);
    ShopController* shop = ShopController::Instance();
    ASSERT_TRUE(shop);
    const Picture p = Shot("render-shop.png");
    std::vector<SelectWeapon*> items;
    shop->getchildObject->GetComponentsInChildren<SelectWeapon>(items, true);
    EXPECT_EQ(items.size(), 9u);
    // The preview draws the equipped weapon's model inside its rectangle.
    const Rect preview = shop->positionSpawnWeaponReview->GetComponent<RectTransform>()->ScreenRect();
    // A pixel 3 in from the lower-left corner stands for the background, so the model must not
    // reach that corner. Dividing by 255 is undone by the rounding in Near(): 51 becomes 0.2 and
    // then 51 again.
    const Rgb back = p.At(int(preview.xMin()) + 3, int(preview.yMin()) + 3);
    const Color backColor(back.r / 255.0f, back.g / 255.0f, back.b / 255.0f, 1);
    EXPECT_GT(p.CountUnlike(backColor, int(preview.xMin()), int(preview.yMin()), int(preview.xMax()), int(preview.yMax()), 30), 500)
        << "the pistol's model in the preview";
    // Each card's price badge and name are drawn where they stand.
    for (SelectWeapon* item : items) {
        const Rect r = item->GetComponent<RectTransform>()->ScreenRect();
        // The card's own ground colour is sampled 4 pixels above the middle of its lower edge, so
        // the check holds for cards of different colours.
        const Rgb mid = p.At(int(r.center().x), int(r.yMin()) + 4);
        EXPECT_GT(p.CountUnlike(Color(mid.r / 255.0f, mid.g / 255.0f, mid.b / 255.0f, 1), int(r.xMin()), int(r.yMin()),
                                int(r.xMax()), int(r.yMax()), 30),
                  300)
            << "card " << item->index;
        // ...and the caption of its select button ("OWNED", "BUY", "WATCH AD", "STAGE 3"), white on
        // the button's colour.
        const Rect b = item->sellectWeapon->GetComponent<RectTransform>()->ScreenRect();
        // Only near-white pixels count, so the blended edges of the letters may be missed; the
        // limit of 60 is for the whole caption.
        int white = 0;
        for (int y = int(b.yMin()); y < int(b.yMax()); ++y)
            for (int x = int(b.xMin()); x < int(b.xMax()); ++x) {
                const Rgb c = p.At(x, y);
                white += c.r > 225 && c.g > 225 && c.b > 225;
            }
        EXPECT_GT(white, 60) << "the select caption of card " << item->index;
        const Rect close = shop->closeShop->GetComponent<RectTransform>()->ScreenRect();
        // Two rectangles are apart when one ends before the other begins on at least one axis.
        // Touching edges pass: a card ending at y = 900 and a button starting at 900 do not
        // overlap.
        const bool apart = close.yMax() <= r.yMin() || r.yMax() <= close.yMin() || close.xMax() <= r.xMin() || r.xMax() <= close.xMin();
        EXPECT_TRUE(apart) << "the close button is clear of card " << item->index;
    }
    Resources::ClearCache();
}

} // namespace
} // namespace gm::test
