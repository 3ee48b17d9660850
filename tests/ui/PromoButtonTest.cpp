// The HUD's promotion button: the promoted game from the stored list, its icon fetched from a real
// server, the click's event and store page, and one click handler however many promotions it shows.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/visual/ImageCodec.h"
#include "sdk/FIRhelper.h"
#include "support/EngineGlobals.h"
#include "support/LoopbackServer.h"
#include "support/PumpUntil.h"
#include "support/TempDir.h"
#include "ui/UIController.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

// Each picture is 8 by 8 pixels of one colour, 64 × 4 = 256 bytes, and only the red byte differs
// between pictures. A test can therefore tell which icon it got from rgba[0] alone. An encoding
// failure is recorded, but the string is still returned.
std::string Png(uint8_t red) {
    gm::SpritePixels p;
    p.width = p.height = 8;
    for (int i = 0; i < 64; ++i) p.rgba.insert(p.rgba.end(), {red, 40, 40, 255});
    std::string png, error;
    EXPECT_TRUE(gm::ImageCodec::EncodePng(p, png, error)) << error;
    return png;
}

// The tests store a list, call GamePromo() on the HUD and tick the scene until the button appears.
// The raw pointers refer to components created in scene_, so they must not be used once TearDown
// has unloaded it.
class PromoButtonTest : public gm::test::EngineTest {
protected:
    void SetUp() override {
        gm::DataDir::Set(data_.Path().string());
        // With external opening off, a click opens no browser on the machine running the tests.
        // The page address is looked for in the log instead.
        gm::DeviceLayer::Current().SetExternalOpenAllowed(false);
        // The name before ".png" picks the reply: "missing" gives a 404, "a" a picture with red
        // 250, and other names, such as "b", one with red 20.
        server_.Get("/(.*)\\.png", [](const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
            if (req.matches[1] == "missing") res.status = 404;
            else res.Set(Png(req.matches[1] == "a" ? 250 : 20), "image/png");
        });
        ASSERT_TRUE(server_.Start());
        gm::Scene::SetActive(&scene_);
        scene_.CreateObject("FIRhelper")->AddComponent<FIRhelper>();

        // The scene's button: a picture inside a frame, and the name below it, hidden until a promotion.
        gm::GameObject* button = scene_.CreateObject("BtnPromo");
        button->AddComponent<gm::Image>();
        button_ = button->AddComponent<gm::Button>();
        gm::GameObject* frame = scene_.CreateObject("Frame", &button->transform());
        icon_ = scene_.CreateObject("Icon", &frame->transform())->AddComponent<gm::Image>();
        name_ = scene_.CreateObject("Name", &button->transform())->AddComponent<gm::Text>();
        name_->gameObject()->SetActive(false);
        // The button starts hidden, and the test of unusable lists expects to find it still so.
        button->SetActive(false);
        hud_ = scene_.CreateObject("Canvas")->AddComponent<UIController>();
        // The HUD is given the button and the label but not the icon, so it has to find the
        // picture below the button itself.
        hud_->showPopupGameInMarket = button_;
        hud_->txt_NameGame = name_;
    }
    void TearDown() override {
        scene_.UnloadSceneObjects();
        gm::DataDir::Set("");
        gm::DeviceLayer::Current().SetExternalOpenAllowed(true);  // the device's default
    }

    // The argument is the whole stored text, not just icons, so a test can also pass text that is
    // not valid JSON.
    void StoreList(const std::string& icons) {
        gm::PlayerPrefs::SetString("cf_my_game_promo", icons);
    }
    // The entry is joined from plain strings with no escaping, so the arguments must not contain
    // quotes or backslashes.
    std::string Game(const std::string& name, const std::string& pkg, const std::string& icon) const {
        return R"({"name": ")" + name + R"(", "pkg": ")" + pkg + R"(", "appid": "1", "icon": ")" + server_.Url("/" + icon) +
               R"(", "link": "https://store.example.com/)" + pkg + R"(", "des": "A game"})";
    }
    bool Shown() const { return button_->gameObject()->activeSelf() && icon_->sprite.pixels != nullptr; }
    // The name is compared as well because the icon may still hold the pixels of the previous
    // promotion.
    bool WaitShown(const std::string& name) {
        return gm::test::TickUntil(scene_, [&] { return Shown() && name_->text == name; });
    }

    gm::test::TempDir data_;
    gm::test::LoopbackServer server_;
    gm::Scene scene_{"Game"};
    gm::Button* button_ = nullptr;
    gm::Image* icon_ = nullptr;
    gm::Text* name_ = nullptr;
    UIController* hud_ = nullptr;
    gm::test::LogCapture log_;
};

TEST_F(PromoButtonTest, ShowsThePromotedGameAndAClickOpensItsPageAndTheNextGame) {
    StoreList(R"({"games": [)" + Game("Tower Jump", "com.example.tower", "a.png") + "," +
              Game("Road Rush", "com.example.road", "b.png") + "]}");
    hud_->GamePromo();
    ASSERT_TRUE(WaitShown("Tower Jump"));
    EXPECT_TRUE(name_->gameObject()->activeSelf());
    // Red 250 shows that the picture served as "a.png" was decoded into the icon; the second
    // game's must read 20.
    EXPECT_EQ(icon_->sprite.pixels->rgba[0], 250);

    ASSERT_TRUE(button_->Click());
    EXPECT_EQ(log_.Count("mysdk: fir log1 event=click_game_promo"), 1);
    EXPECT_TRUE(log_.Contains("https://store.example.com/com.example.tower"));
    EXPECT_NE(gm::PlayerPrefs::GetString(FIRhelper::KEY_PROMO_CLICK, ""), "");
    EXPECT_FALSE(button_->gameObject()->activeSelf()) << "hidden until the next game's icon arrives";
    ASSERT_TRUE(WaitShown("Road Rush"));
    EXPECT_EQ(icon_->sprite.pixels->rgba[0], 20);

    // The second promotion did not add a second handler: one click, one event.
    log_.Clear();
    ASSERT_TRUE(button_->Click());
    EXPECT_EQ(log_.Count("mysdk: fir log1 event=click_game_promo"), 1);
    EXPECT_TRUE(log_.Contains("com.example.road"));
    // With two games in the list, the third promotion wraps round to the first entry.
    ASSERT_TRUE(WaitShown("Tower Jump")) << "the list comes round again";
}

TEST_F(PromoButtonTest, WithoutAUsablePromotionTheButtonKeepsItsSceneState) {
    // In order: no text, text that does not parse, "games" as a string instead of an array,
    // entries with no icon or an ftp one, and a well-formed entry whose icon answers 404.
    const std::string cases[] = {
        "",
        "not json",
        R"({"games": "none"})",
        R"({"games": [{"name": "No icon"}, {"name": "Ftp", "icon": "ftp://127.0.0.1/a.png"}]})",
        R"({"games": [)" + Game("Gone", "com.example.gone", "missing.png") + "]}",
    };
    for (const std::string& list : cases) {
        StoreList(list);
        log_.Clear();
        hud_->GamePromo();
        // Nothing happening cannot be waited for, so the scene gets 30 ticks, half a second of
        // game time, and at least 60 ms of real time for the server's answer to arrive.
        for (int i = 0; i < 30; ++i) {
            scene_.Tick(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(button_->gameObject()->activeSelf()) << list;
        EXPECT_FALSE(icon_->sprite.pixels) << list;
    }
}

} // namespace
