// Keys and pads playing the on-screen stick, and whole screenshot runs of the game binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <array>
#include <fstream>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "XvfbDisplay.h"
#include "characters/Joystick.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "engine/visual/ImageCodec.h"
#include "render/InputRouter.h"
#include "render/VirtualStick.h"
#include "RenderFixture.h"
#include "engine/platform/Bindings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <SDL.h>
#include "engine/content/BuildPaths.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace gm::test {
namespace {

// A bare canvas with one joystick, played through the same VirtualStick from frame to frame. What
// one call to Frame leaves behind (a held touch, a flick just lifted, isDash) carries over to the
// next, so the order of frames within a test matters.
class VirtualStickTest : public test::EngineTest {
protected:
    VirtualStickTest() {
        // The members are built before this body runs, so scene is ready to be made active and
        // filled here.
        Scene::SetActive(&scene);
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* area = scene.CreateObject("JoystickArea", &canvas->transform());
        auto* rt = area->AddComponent<RectTransform>();
        // With no sizeDelta the area is exactly the rectangle between its anchors: the full width
        // and the lowest 40% of the canvas. On a 540 by 960 screen that is 540 by 384, with its
        // centre at (270, 192), the rest point the first test expects.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 0.4f};
        rt->sizeDelta = {0, 0};
        area->AddComponent<Image>()->color = Color::Clear();
        joystick = area->AddComponent<Joystick>();
    }
    // One frame of play: the stick turns the keys into pointer events first, then the scene ticks,
    // so the joystick has met this frame's input by the time a test looks at it. The keys are a
    // direction, x to the right and y up the screen; zero means let go.
    void Frame(const Vec2& keys) {
        stick.Update(scene, scene.Service<EventSystem>(), keys);
        scene.Tick(1.0f / 60);
    }

    EventSystem& Events() { return scene.Service<EventSystem>(); }

    Scene scene{"StickTest"};
    // The scene owns the joystick; this pointer is good for as long as the scene keeps the object.
    Joystick* joystick = nullptr;
    render::VirtualStick stick;
};

TEST_F(VirtualStickTest, HeldKeysDragTheStickAndLettingGoIsNoFlick) {
    // Find works out the three points of play from the scene: where the touch starts, how far a
    // hold pulls and how far a flick pulls. The dash distance must lie between the last two, or
    // walking would dash or a flick would merely walk.
    const auto target = render::VirtualStick::Find(scene, Events());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->rest, Vec2(270, 192)) << "the centre of the joystick's area";
    EXPECT_LT(target->hold, Joystick::kDashDistance) << "the joystick's own distances: holding is no flick";
    EXPECT_GT(target->flick, Joystick::kDashDistance);
    // A single frame is enough for both the touch and the full pull: from rest, a key held right
    // gives HoldDistance on x at once.
    Frame({1, 0});
    ASSERT_TRUE(joystick->IsHeld());
    EXPECT_NEAR(joystick->direction.x, joystick->HoldDistance(), 1e-3f);
    EXPECT_NEAR(joystick->direction.y, 0, 1e-3f);
    EXPECT_EQ(joystick->speed, 1);
    Frame({0, 0.5f});  // a half-pushed pad stick, now up the screen
    EXPECT_NEAR(joystick->direction.y, joystick->HoldDistance() * 0.5f, 1e-3f);
    EXPECT_NEAR(joystick->direction.x, 0, 1e-3f);
    // Letting go lifts the pointer from within the hold distance, so the joystick must end up free
    // and without a dash.
    Frame({0, 0});
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_FALSE(joystick->isDash);
}

TEST_F(VirtualStickTest, AFlickDashesFromRestAndWhileHeld) {
    // Flick just leaves a request; the next Update carries it out. With no keys held there is no
    // direction to take, so it goes up the screen, and touch and lift both fit into that one
    // Frame: isDash is set while IsHeld is already false.
    stick.Flick();
    Frame({0, 0});
    EXPECT_TRUE(joystick->isDash) << "straight from rest, up the screen";
    EXPECT_FALSE(joystick->IsHeld());

    // Two frames are needed here: the first is still taken by the end of the flick, and the second
    // puts the new touch down.
    Frame({-1, 0});  // the flick's lift has a frame to itself
    Frame({-1, 0});
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_FALSE(joystick->isDash) << "a new touch clears it";
    // From a hold, the flick has to end the touch that is down, since the dash comes from lifting
    // it. The key is still pressed, so the stick takes hold again by itself within the two frames
    // that follow.
    stick.Flick();
    Frame({-1, 0});
    EXPECT_TRUE(joystick->isDash);
    EXPECT_FALSE(joystick->IsHeld()) << "lifted for the flick";
    Frame({-1, 0});
    Frame({-1, 0});
    EXPECT_TRUE(joystick->IsHeld()) << "held again afterwards";
    EXPECT_LT(joystick->direction.x, 0);
}

TEST_F(VirtualStickTest, KeysNeverPressAButtonOverTheStickNorPlayAHiddenOne) {
    // An end screen's button over the whole stick area.
    GameObject* panel = scene.CreateObject("Button", &scene.Find("/Canvas")->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    // Anchors from 0 to 1 stretch the button over the whole canvas, so the stick's rest point lies
    // under it.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    panel->AddComponent<Image>();
    auto* button = panel->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Two presses, each followed by a release: right, let go, up, let go. A click takes a press
    // and a release on the same button, so each pair would raise the count if the keys' pointer
    // reached it.
    for (const Vec2 keys : {Vec2(1, 0), Vec2(0, 0), Vec2(0, 1), Vec2(0, 0)}) Frame(keys);
    // A flick is a press and a lift too, so it gets the same check; the second frame lets it run
    // out.
    stick.Flick();
    Frame({0, 0});
    Frame({0, 0});
    EXPECT_EQ(clicks, 0) << "taps of W, A, S, D or Space are no presses";
    EXPECT_FALSE(joystick->IsHeld());

    // The button goes first, so that from here on the hidden joystick is the sole reason for the
    // keys to do nothing.
    panel->SetActive(false);
    joystick->gameObject()->SetActive(false);
    for (const Vec2 keys : {Vec2(1, 0), Vec2(0, 0)}) Frame(keys);
    // The event system is asked, not the joystick: after the keys are let go, no press of the
    // keys' pointer may be left behind.
    EXPECT_FALSE(Events().IsPointerDown(render::VirtualStick::kPointerId)) << "a hidden stick is not played";
    joystick->gameObject()->SetActive(true);
    Frame({1, 0});
    EXPECT_TRUE(joystick->IsHeld()) << "and plays again once shown";
}

// Dash moved to J: after a restart (the store opened again from its file, the bindings read again)
// J dashes through the window's input and Space no longer does.
TEST_F(VirtualStickTest, DashReboundToAnotherKeyWorksAfterARestart) {
    GlContext& gl = GlContext::Get();
    ASSERT_TRUE(gl.window) << gl.error;
    const TempDir dir;
    const std::string db = dir.File("prefs.db");
    PlayerPrefs::Use(SqlitePreferenceStore::Open(db));
    // Start from the default keys, whatever an earlier test bound, so that J can only come from
    // the Set below.
    Bindings::ResetToDefaults();
    std::string refusal;
    ASSERT_TRUE(Bindings::Set(BindDevice::Keyboard, BindAction::Dash, "J", refusal)) << refusal;
    // A restart: the store opened again from its file, and the bindings read from the defaults up.
    PlayerPrefs::Use(SqlitePreferenceStore::Open(db));
    Bindings::Load();
    ASSERT_EQ(Bindings::Key(BindAction::Dash), "J");

    render::InputRouter input(*gl.window);
    // Sends one key press through the window's input and tells whether it dashed. Each call leaves
    // the joystick settled and its dash flag down, so calls can follow one another.
    auto press = [&](SDL_Keycode key) {
        // The zeroed event counts as a first press and not as a key repeat; the key's symbol is
        // all that is filled in.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        input.HandleEvent(e, true);
        input.Update(scene, true);
        scene.Tick(1.0f / 60);
        // Read before the settling frames, straight after the one tick that handled the key.
        const bool dashed = joystick->isDash;
        // Let go and settle before the next key.
        for (int i = 0; i < 3; ++i) {
            input.Update(scene, true);
            scene.Tick(1.0f / 60);
        }
        // The flag stays up until a new touch clears it. Left alone, J's dash would still be there
        // when Space is tried, and Space would seem to dash.
        joystick->isDash = false;
        return dashed;
    };
    EXPECT_TRUE(press(SDLK_j)) << "the bound key dashes";
    EXPECT_FALSE(press(SDLK_SPACE)) << "the old one does not";
    // The same router goes on being used, so a changed binding has to take effect without building
    // a new one.
    Bindings::ResetToDefaults();
    EXPECT_TRUE(press(SDLK_SPACE)) << "and does again after a reset";
    // Moves the preferences off the database file before dir goes out of scope.
    UseMemoryPrefs();
}

// The game binary beside the test programs.
std::string GunmanBinary() { return std::string(gm::build::BinaryDir()) + "/app/gunman"; }
// The binary as a shell command that is killed if it has not ended after five minutes.
std::string Gunman() { return "timeout -s KILL 300 '" + GunmanBinary() + "'"; }

// Runs the real program as a child process and judges it by what it leaves behind: its exit
// status, the picture and the report.
TEST(ScreenshotRun, WritesAPhoneSizedPictureAndFrameTimes) {
    std::string error;
    ASSERT_TRUE(XvfbDisplay::Shared(error)) << error;
    ASSERT_TRUE(std::filesystem::exists(GunmanBinary())) << "build the gunman target first";
    const gm::test::TempDir tmp;
    const std::filesystem::path& dir = tmp.Path();
    const std::string shot = (dir / "shot.png").string(), report = (dir / "report.json").string();
    // Paths are in single quotes so that a space in the temporary folder's name does not split
    // them, and both output streams go to log.txt.
    const std::string command = Gunman() + " --data-dir '" + dir.string() + "' --seed 7 --screenshot '" +
                                shot + "' --frames 10 --report '" + report + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    // Zero means a normal, successful end; a run killed by the timeout gives another status and
    // fails here.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, n = 0;
    // Reads just the picture's header, which is enough for its size.
    ASSERT_TRUE(stbi_info(shot.c_str(), &w, &h, &n)) << "not a picture: " << shot;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in);
    EXPECT_EQ(r["frames"], 10);
    ASSERT_TRUE(r.contains("frameMs"));
    EXPECT_GT(r["frameMs"]["max"].get<double>(), 0);
    // The median can't exceed the 95th percentile on a fast or a slow machine, so this checks the
    // report without setting a speed limit.
    EXPECT_LE(r["frameMs"]["median"].get<double>(), r["frameMs"]["p95"].get<double>());

    // With --headless there is no window to take it from.
    const std::string headless = Gunman() + " --headless --data-dir '" + dir.string() +
                                 "' --screenshot '" + (dir / "none.png").string() + "' --frames 1 > /dev/null 2>&1";
    // The run must fail outright, and not end well with the picture quietly left out.
    EXPECT_NE(std::system(headless.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
}

TEST(ScreenshotRun, TheBotPlaysOnScreen) {
    std::string error;
    ASSERT_TRUE(XvfbDisplay::Shared(error)) << error;
    const gm::test::TempDir tmp;
    const std::filesystem::path& dir = tmp.Path();
    const std::string shot = (dir / "shot.png").string(), report = (dir / "report.json").string();
    // At 60 frames a second, 900 frames make the 15 s of play, and the fixed seed asks for the
    // same game on each run.
    const std::string command = Gunman() + " --data-dir '" + dir.string() + "' --seed 3 --bot --screenshot '" +
                                shot + "' --frames 900 --report '" + report + "' > '" + (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in);
    // Stops the test when the list is empty, since the checks below read its first entry.
    ASSERT_GE(r["levels"].size(), 1u) << "the bot plays in the picture's 15 s";
    EXPECT_EQ(r["levels"][0]["map"], 0);
    EXPECT_GT(r["levels"][0]["kills"].get<int>(), 0) << "and shoots at what it meets";
}

TEST(ScreenshotRun, AnAdvertCoversTheGame) {
    std::string error;
    ASSERT_TRUE(XvfbDisplay::Shared(error)) << error;
    const gm::test::TempDir tmp;
    const std::filesystem::path& dir = tmp.Path();
    // The same data folder serves each command, so preferences set by these short runs are found
    // by the game run later.
    const std::string binary = Gunman() + " --data-dir '" + dir.string() + "' ";
    // An app-open advert on the first level load: interstitials from level 0, one launch needed, and a
    // person who has not closed it yet.
    for (const char* pref : {"cf_fullLevelStart 0", "cf_count_open_show_ads_open 1", "cf_open_ad_level_show 0"})
        ASSERT_EQ(std::system((binary + "prefs set " + pref + " > /dev/null").c_str()), 0) << pref;
    {
        // The inner block closes the file, so its text is on disk before the game starts.
        std::ofstream settings(dir / "settings.json");
        settings << R"({"adNetwork": {"latencyMs": [100, 100], "fill": {"interstitial": 1}, "viewer": {"auto": false}}})";
    }
    const std::string shot = (dir / "shot.png").string();
    const std::string command = binary + "--seed 2 --screenshot '" + shot + "' --frames 180 > '" + (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, n = 0;
    // The final 3 asks for red, green and blue whatever the file holds, so each pixel is three
    // bytes and a row is 3 * w.
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << shot;
    // Rows count down from the top of the picture, unlike the screen's own coordinates, where y
    // grows upwards. In a 960 high picture the samples below lie at rows 288, 864 and 20.
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = pixels + (static_cast<size_t>(yFromTop) * w + x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The advert's card in the upper middle, its dark screen over everything else, the banner hidden.
    const auto card = at(w / 2, h * 3 / 10), screen = at(w / 2, h * 9 / 10), top = at(w / 2, 20);
    // The three samples are copies, so the pixels can be freed before the checks.
    stbi_image_free(pixels);
    // Strong red and green with little blue: the card's yellow.
    EXPECT_GT(card[0], 200);
    EXPECT_GT(card[1], 150);
    EXPECT_LT(card[2], 80);
    for (const auto& dark : {screen, top}) {
        EXPECT_LT(dark[0], 40);
        EXPECT_LT(dark[2], 60);
    }
}

TEST(ScreenshotRun, APromotionServedWithAPngIconShowsItsButton) {
    std::string error;
    ASSERT_TRUE(XvfbDisplay::Shared(error)) << error;
    const gm::test::TempDir tmp;
    const std::filesystem::path& dir = tmp.Path();
    // The remote configuration names one game to promote; its icon is a magenta square.
    LoopbackServer server;
    std::string icon;
    {
        SpritePixels square;
        square.width = square.height = 100;
        for (int i = 0; i < 100 * 100; ++i) square.rgba.insert(square.rgba.end(), {255, 0, 255, 255});
        ASSERT_TRUE(ImageCodec::EncodePng(square, icon, error)) << error;
    }
    // Both replies are set up before the server starts, so the game can't ask for one that is not
    // there yet.
    server.Get("/icon.png", [&icon](const ServedRequest&, ServedReply& res) { res.Set(icon, "image/png"); });
    // The icon's address is put together while a request is being served, when the server is
    // already running.
    server.Get("/config.json", [&server](const ServedRequest&, ServedReply& res) {
        nlohmann::json game = {{"name", "Tower Jump"}, {"pkg", "com.example.tower"}, {"appid", "1"},
                               {"icon", server.Url("/icon.png")}, {"link", "https://store.example.com/tower"}, {"des", ""}};
        res.Set(nlohmann::json{{"cf_my_game_promo_android", {{"games", {game}}}}}.dump(), "application/json");
    });
    ASSERT_TRUE(server.Start());
    {
        std::ofstream settings(dir / "settings.json");
        settings << nlohmann::json{{"remoteConfigUrl", server.Url("/config.json")}}.dump();
    }
    const std::string shot = (dir / "shot.png").string(), log = (dir / "log.txt").string();
    // A pad's A passes the title, as a player would, so the HUD shows.
    std::ofstream(dir / "pad.txt") << "200 a\n";
    // The variable set in front of the command reaches the game through timeout, which hands its
    // environment on.
    const std::string command = "GUNMAN_PAD_SCRIPT='" + (dir / "pad.txt").string() + "' " + Gunman() + " --data-dir '" +
                                dir.string() + "' --seed 5 --screenshot '" + shot + "' --frames 260 > '" + log + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << shot;
    // The button stands in the upper right of the HUD, below the money.
    int magenta = 0;
    // Just the upper right quarter is searched: for 540 by 960, columns 270 to 539 and rows 0 to
    // 479.
    for (int y = 0; y < h / 2; ++y)
        for (int x = w / 2; x < w; ++x) {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
            // The limits leave room for smoothing when the icon is scaled, yet still ask for
            // strong red and blue with hardly any green.
            if (p[0] > 200 && p[1] < 60 && p[2] > 200) ++magenta;
        }
    stbi_image_free(pixels);
    // 1500 pixels are a square of about 39 a side, so the 100 by 100 icon may be drawn much
    // smaller and still pass.
    EXPECT_GT(magenta, 1500) << "the icon's pixels on the promotion button; see " << shot;
}

} // namespace
} // namespace gm::test
