// The game played as a desktop player does, with no mouse at all: the keyboard through xdotool on a
// window of its own X server, and a gamepad through SDL's virtual controller (GUNMAN_PAD_SCRIPT).
// From a save at map 6, each run passes the title, buys a weapon in the shop, turns the sound off in
// the settings, falls in the fight and meets the continue offer (the keys take it, the pad declines
// and replays), wins a level and goes on from the end panel, pauses (Escape pauses and does not
// quit) and quits from the pause after its question.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "XvfbDisplay.h"
#include "engine/content/BuildPaths.h"
#include "support/TempDir.h"

namespace gm::test {
namespace {

std::string Gunman() { return std::string(gm::build::BinaryDir()) + "/app/gunman"; }

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One saved value as `gunman prefs get` prints it.
std::string Pref(const std::filesystem::path& dir, const std::string& key) {
    const std::string command = "'" + Gunman() + "' --data-dir '" + dir.string() + "' prefs get " + key + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

void SetPref(const std::filesystem::path& dir, const std::string& key, const std::string& value) {
    const std::string command = "'" + Gunman() + "' --data-dir '" + dir.string() + "' prefs set " + key + " " + value + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Saved data a player has at map 6, the first level of the second stage, where a death offers the
// continue: money for a weapon, one heart left from the stage so far, and the enemies' health at the
// easiest the difficulty makes it (a player who dies often, under a remote configuration at its
// floor). Walking straight up such a map clears it when the gunman is not hit on the way; with one
// heart he falls at the first hit.
void PlayerAtMap6(const std::filesystem::path& dir) {
    SetPref(dir, "STAGE_DATA_", "6");
    SetPref(dir, "MONEY_DATA_", "300");
    SetPref(dir, "HLEATH_VALUE_DATA_", "1");
    SetPref(dir, "VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE_", "-90");
}

bool HaveXdotool() { return std::system("command -v xdotool > /dev/null 2>&1") == 0; }

class KeyboardRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps installs it)";
        std::string error;
        if (!x.Start(error)) GTEST_SKIP() << "no Xvfb: " << error;
    }
    // Waits until the log holds `what` at least `times` times; generous, for a machine under load.
    bool WaitFor(const std::string& what, int times = 1, int seconds = 120) {
        for (int i = 0; i < seconds * 10; ++i) {
            if (Count(Read(log), what) >= times) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Keys, one at a time, with a pause after each for the game to draw the change.
    void Keys(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) {
            const std::string command = "DISPLAY=" + x.display() + " xdotool key " + k;
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            std::this_thread::sleep_for(std::chrono::milliseconds(350));
        }
    }
    std::future<int> Start(const std::filesystem::path& data, const std::string& extra = "") {
        const std::string command = "DISPLAY=" + x.display() + " timeout -s KILL 600 '" + Gunman() + "' --data-dir '" +
                                    data.string() + "' " + extra + " > '" + log.string() + "' 2>&1";
        return std::async(std::launch::async, [command] { return std::system(command.c_str()); });
    }

    XvfbDisplay x;
    TempDir tmp;
    std::filesystem::path log = tmp.Path() / "log.txt";
};

TEST_F(KeyboardRun, FromAMap6SaveThroughTheShopSettingsALossAWinAndThePauseToQuitting) {
    const std::filesystem::path data = tmp.Path() / "data";
    PlayerAtMap6(data);
    auto game = Start(data, "--seed 4");

    ASSERT_TRUE(WaitFor("Title: up")) << Read(log);
    // The first key only shows the focus (on PLAY); then SHOP, the second weapon's BUY.
    Keys({"Down", "Down", "Return", "Right", "Down", "Return"});
    ASSERT_TRUE(WaitFor("Title: up", 2)) << "a purchase reloads the level under the title\n" << Read(log);
    EXPECT_EQ(Pref(data, "MONEY_DATA_"), "0");
    EXPECT_EQ(Pref(data, "INDEX_WEAPON_DATA_"), "1");
    // SETTINGS, the sound's switch, Escape back to the title, PLAY; Escape then says LATER to the
    // rating prompt that the stage's first level opens once the title is passed.
    Keys({"Down", "Down", "Return", "Return", "Escape"});
    ASSERT_TRUE(WaitFor("Title: up", 3)) << Read(log);
    Keys({"Return"});
    ASSERT_TRUE(WaitFor("Title: play")) << Read(log);
    EXPECT_EQ(Pref(data, "Sound"), "0");
    Keys({"Escape"});

    // W held walks up the map until the level ends: a win goes on to the next level, a fall with the
    // continue offer takes it for a rewarded advert, watched to its end and closed.
    int wins = 0, offers = 0, loads = Count(Read(log), "Level: map ");
    for (int round = 0; round < 6 && (wins == 0 || offers == 0); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        Keys({"keydown w"});
        bool ended = false;
        for (int i = 0; i < 1200 && !ended; ++i) {
            const std::string text = Read(log);
            ended = Count(text, "_win") > wins || Count(text, "Levelllll:") > offers;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Keys({"keyup w"});
        ASSERT_TRUE(ended) << "the level ends, one way or the other\n" << Read(log);
        if (Count(Read(log), "Levelllll:") > offers) {
            ++offers;
            Keys({"Return"});
            ASSERT_TRUE(WaitFor("the rewarded advert can be closed", offers)) << Read(log);
            Keys({"Return"});
            ASSERT_TRUE(WaitFor("click_btn_ads_continue", offers)) << Read(log);
        } else {
            ++wins;
            const int interstitials = Count(Read(log), "the full-screen advert can be closed");
            // The doubling offer has the focus; CONTINUE is below it.
            ASSERT_TRUE(WaitFor("End panel: the continue button is up", wins)) << Read(log);
            Keys({"Down", "Return"});
            ASSERT_TRUE(WaitFor("Level: map ", loads + 1)) << Read(log);
            // An interstitial may cover the next level; Return closes it once it can be.
            if (WaitFor("the full-screen advert can be closed", interstitials + 1, 8)) Keys({"Return"});
        }
        ASSERT_TRUE(WaitFor("Level: map ", ++loads)) << Read(log);
    }
    EXPECT_GE(wins, 1);
    EXPECT_GE(offers, 1);
    EXPECT_EQ(Count(Read(log), "_lose"), 0) << "every fall was continued";
    EXPECT_EQ(Pref(data, "STAGE_DATA_"), std::to_string(6 + wins));

    Keys({"Escape"});
    ASSERT_TRUE(WaitFor("Paused")) << Read(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(game.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "Escape paused and did not quit";
    // QUIT GAME asks; its first answer is BACK, so Return there stays in the game.
    Keys({"Down", "Down", "Down", "Return", "Return"});
    EXPECT_EQ(game.wait_for(std::chrono::seconds(1)), std::future_status::timeout) << "BACK quits nothing";
    Keys({"Down", "Down", "Down", "Return", "Up", "Return"});
    ASSERT_EQ(game.wait_for(std::chrono::seconds(60)), std::future_status::ready) << Read(log);
    EXPECT_EQ(game.get(), 0);
    EXPECT_EQ(Count(Read(log), "Quit"), 1);
    EXPECT_EQ(Count(Read(log), "Title: up"), 3) << "at the start, after the purchase, back from the settings; never between levels";
}

TEST_F(KeyboardRun, CtrlQQuitsAtOnce) {
    auto game = Start(tmp.Path() / "data");
    ASSERT_TRUE(WaitFor("Title: up")) << Read(log);
    Keys({"ctrl+q"});
    ASSERT_EQ(game.wait_for(std::chrono::seconds(20)), std::future_status::ready) << Read(log);
    EXPECT_EQ(game.get(), 0);
}

// Screenshot runs step a fixed time a frame, so a script of frames plays the same every time.
class PadRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!XvfbDisplay::Shared(error)) GTEST_SKIP() << "no Xvfb: " << error;
    }
    // Runs the game for `frames` with the pad playing `script`; the log's text.
    std::string Run(const std::filesystem::path& data, const std::string& script, long frames, const std::string& extra = "") {
        const std::filesystem::path file = tmp.Path() / "pad.txt", log = tmp.Path() / "log.txt";
        std::ofstream(file) << script;
        const std::string command = "GUNMAN_PAD_SCRIPT='" + file.string() + "' timeout -s KILL 600 '" + Gunman() + "' --data-dir '" +
                                    data.string() + "' --seed 3 " + extra + " --screenshot '" + (tmp.Path() / "shot.png").string() +
                                    "' --frames " + std::to_string(frames) + " > '" + log.string() + "' 2>&1";
        exitCode = std::system(command.c_str());
        return Read(log);
    }
    TempDir tmp;
    int exitCode = -1;
};

TEST_F(PadRun, FromAMap6SaveThroughTheShopSettingsALossAWinAndThePauseToQuitting) {
    const std::filesystem::path data = tmp.Path() / "data";
    PlayerAtMap6(data);
    // The d-pad moves the focus, A presses, B goes back, Start pauses, the stick walks. Each "after"
    // waits for what the game logs, and the frames below it count from there.
    const std::string script = R"(after Title: up
0 down      # shows the focus, on PLAY
30 down     # SHOP
60 a
120 right   # the second weapon
150 down    # its BUY
180 a       # bought: the level reloads under the title
after Title: up
30 down     # the focus still shows: SHOP
60 down     # SETTINGS
90 a
150 a       # the sound's switch
180 b       # back to the title
240 a       # PLAY
after Title: play
20 b        # LATER to the rating prompt
50 lefty -1 # up the map into the fight, with one heart
after Levelllll:
0 lefty 0
30 down     # from the continue offer to NO THANKS
60 a
after End panel: the continue button is up
0 down      # from the doubling offer to REPLAY
30 a
after Level: map 6
30 lefty -1 # the loss refilled the hearts: up through the fight into the lift
after _win
0 lefty 0
after End panel: the continue button is up
0 down
30 a        # CONTINUE
after Level: map 7
200 a       # closes the advert over the new level once it can be (with none up, a dash)
260 start   # the pause
290 start   # resumed
320 start   # paused again
350 lefty 1 # the stick down: SETTINGS
355 lefty 0
380 down    # QUIT TO TITLE
410 down    # QUIT GAME
440 a       # asked
470 up      # QUIT
500 a
)";
    const std::string log = Run(data, script, 9000);
    EXPECT_EQ(exitCode, 0) << log;
    EXPECT_EQ(Count(log, "Title: up"), 3) << "at the start, after the purchase's reload, back from the settings\n" << log;
    EXPECT_EQ(Pref(data, "INDEX_WEAPON_DATA_"), "1");
    EXPECT_EQ(Pref(data, "Sound"), "0");
    EXPECT_EQ(Count(log, "Levelllll:"), 1) << "the death on map 6 offers the continue\n" << log;
    EXPECT_EQ(Count(log, "click_btn_no_continue"), 1);
    EXPECT_EQ(Count(log, "stage_002_level_001_lose"), 1);
    EXPECT_EQ(Count(log, "Level: map 6"), 3) << "the start, the purchase, REPLAY: the stage's own first map\n" << log;
    EXPECT_EQ(Count(log, "stage_002_level_001_win"), 1);
    EXPECT_EQ(Count(log, "Level: map 7"), 1);
    EXPECT_EQ(Pref(data, "STAGE_DATA_"), "7");
    EXPECT_EQ(Pref(data, "stageData"), R"({"stage":2,"level":2})");
    EXPECT_EQ(Count(log, "Paused"), 2);
    EXPECT_EQ(Count(log, "Resumed"), 1);
    EXPECT_NE(log.find("] Quit"), std::string::npos) << "quit from the pause's question, before the frames ran out\n" << log;
    EXPECT_EQ(log.find("Ran 9000 frames"), std::string::npos);
}

TEST_F(PadRun, AHitRumblesThePadOnlyWithVibrationOn) {
    // A boss map, where the bot is hit; the pad is only plugged in.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        const std::filesystem::path data = tmp.Path() / (on ? "on" : "off");
        SetPref(data, "STAGE_DATA_", "10");
        if (!on) SetPref(data, "Vibration", "0");
        const std::string log = Run(data, "# plugged in, nothing pressed\n", 1200, "--bot --report '" + (data / "r.json").string() + "'");
        ASSERT_EQ(exitCode, 0) << log;
        const nlohmann::json report = nlohmann::json::parse(Read(data / "r.json"), nullptr, false);
        ASSERT_TRUE(report.is_object() && !report["levels"].empty()) << log;
        ASSERT_GT(report["levels"][0].value("damageTaken", 0.0), 0) << "the bot is hit on the boss's map";
        if (on) EXPECT_GT(Count(log, "Pad: rumble"), 0) << log;
        else EXPECT_EQ(Count(log, "Pad: rumble"), 0) << log;
    }
}

} // namespace
} // namespace gm::test
