// The game played as a desktop player does, with no mouse at all: the keyboard through xdotool on a
// window of its own X server, and a gamepad through SDL's virtual controller (GUNMAN_PAD_SCRIPT).
// The runs pass the title, buy a weapon in the shop, turn the sound off in the settings, play, win
// (a collection map, walked to its lift) or lose (a fight walked into) and go on from the end panel,
// pause (Escape pauses and does not quit) and quit from the pause after its question.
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

// Saved data a player has after some play: money for a weapon.
void Player(const std::filesystem::path& dir) { SetPref(dir, "MONEY_DATA_", "300"); }

bool HaveXdotool() { return std::system("command -v xdotool > /dev/null 2>&1") == 0; }

class KeyboardRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps installs it)";
        std::string error;
        if (!x.Start(error)) GTEST_SKIP() << "no Xvfb: " << error;
    }
    // Waits (up to 30 s) until the log holds `what` at least `times` times.
    bool WaitFor(const std::string& what, int times = 1) {
        for (int i = 0; i < 300; ++i) {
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

    XvfbDisplay x;
    TempDir tmp;
    std::filesystem::path log = tmp.Path() / "log.txt";
};

TEST_F(KeyboardRun, FromTheTitleThroughShopSettingsPlayAndPauseToQuitting) {
    const std::filesystem::path data = tmp.Path() / "data";
    Player(data);
    const std::string command = "DISPLAY=" + x.display() + " timeout -s KILL 120 '" + Gunman() + "' --data-dir '" + data.string() +
                                "' --seed 4 > '" + log.string() + "' 2>&1";
    auto game = std::async(std::launch::async, [command] { return std::system(command.c_str()); });

    ASSERT_TRUE(WaitFor("Title: up")) << Read(log);
    // The first key only shows the focus (on PLAY); then SHOP, the second weapon's BUY.
    Keys({"Down", "Down", "Return", "Right", "Down", "Return"});
    ASSERT_TRUE(WaitFor("Title: up", 2)) << "a purchase reloads the level under the title\n" << Read(log);
    EXPECT_EQ(Pref(data, "MONEY_DATA_"), "0");
    EXPECT_EQ(Pref(data, "INDEX_WEAPON_DATA_"), "1");
    // SETTINGS, the sound's switch, Escape back to the title, PLAY.
    Keys({"Down", "Down", "Return", "Return", "Escape", "Return"});
    ASSERT_TRUE(WaitFor("Title: play")) << Read(log);
    EXPECT_EQ(Pref(data, "Sound"), "0");

    Keys({"Escape"});
    ASSERT_TRUE(WaitFor("Paused")) << Read(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(game.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "Escape paused and did not quit";
    // QUIT GAME asks; its first answer is BACK, so Return there stays in the game.
    Keys({"Down", "Down", "Down", "Return", "Return"});
    EXPECT_EQ(game.wait_for(std::chrono::seconds(1)), std::future_status::timeout) << "BACK quits nothing";
    Keys({"Down", "Down", "Down", "Return", "Up", "Return"});
    ASSERT_EQ(game.wait_for(std::chrono::seconds(20)), std::future_status::ready) << Read(log);
    EXPECT_EQ(game.get(), 0);
    EXPECT_EQ(Count(Read(log), "Quit"), 1);
}

TEST_F(KeyboardRun, AWinOnACollectionMapAndTheEndPanelWithTheKeys) {
    // Map 4 has no enemies and its lift open: holding W walks into it.
    const std::filesystem::path data = tmp.Path() / "data";
    SetPref(data, "STAGE_DATA_", "4");
    const std::string command = "DISPLAY=" + x.display() + " timeout -s KILL 120 '" + Gunman() + "' --data-dir '" + data.string() +
                                "' --seed 4 > '" + log.string() + "' 2>&1";
    auto game = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
    ASSERT_TRUE(WaitFor("Title: up")) << Read(log);
    Keys({"Return"});
    ASSERT_TRUE(WaitFor("Title: play")) << Read(log);
    Keys({"keydown w"});
    const bool won = WaitFor("_win");
    Keys({"keyup w"});
    ASSERT_TRUE(won) << Read(log);
    std::this_thread::sleep_for(std::chrono::seconds(5));  // the end panel and its buttons come up after a delay
    // The doubling offer has the focus; CONTINUE is below it.
    Keys({"Down", "Return"});
    EXPECT_TRUE(WaitFor("Level: map 5")) << "the next level begins\n" << Read(log);
    EXPECT_EQ(Pref(data, "STAGE_DATA_"), "5");
    EXPECT_EQ(Count(Read(log), "Title: up"), 1) << "no title between levels";
    Keys({"ctrl+q"});
    ASSERT_EQ(game.wait_for(std::chrono::seconds(20)), std::future_status::ready) << Read(log);
    EXPECT_EQ(game.get(), 0);
}

TEST_F(KeyboardRun, CtrlQQuitsAtOnce) {
    const std::filesystem::path data = tmp.Path() / "data";
    const std::string command = "DISPLAY=" + x.display() + " timeout -s KILL 120 '" + Gunman() + "' --data-dir '" + data.string() +
                                "' > '" + log.string() + "' 2>&1";
    auto game = std::async(std::launch::async, [command] { return std::system(command.c_str()); });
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
        const std::string command = "GUNMAN_PAD_SCRIPT='" + file.string() + "' timeout -s KILL 300 '" + Gunman() + "' --data-dir '" +
                                    data.string() + "' --seed 3 " + extra + " --screenshot '" + (tmp.Path() / "shot.png").string() +
                                    "' --frames " + std::to_string(frames) + " > '" + log.string() + "' 2>&1";
        exitCode = std::system(command.c_str());
        return Read(log);
    }
    TempDir tmp;
    int exitCode = -1;
};

TEST_F(PadRun, FromTheTitleThroughShopSettingsPlayAndPauseToQuitting) {
    const std::filesystem::path data = tmp.Path() / "data";
    Player(data);
    // The title is up by frame 200. The d-pad and the stick move the focus, A presses, B goes back,
    // Start pauses.
    const std::string script = R"(200 down   # shows the focus, on PLAY
230 down        # SHOP
260 a
320 right       # the second weapon
350 down        # its BUY
380 a           # bought: the level reloads under the title
500 down        # the focus still shows: SHOP
530 down        # SETTINGS
590 a
650 a           # the sound's switch
680 b           # back to the title
740 a           # PLAY
800 start       # the pause
860 start       # resumed
900 start       # paused again
940 lefty 1     # the stick down: SETTINGS
945 lefty 0
960 down        # QUIT TO TITLE
990 down        # QUIT GAME
1020 a          # asked
1050 up         # QUIT
1080 a
)";
    const std::string log = Run(data, script, 1400);
    EXPECT_EQ(exitCode, 0) << log;
    EXPECT_EQ(Count(log, "Title: up"), 3) << "at the start, after the purchase's reload, back from the settings\n" << log;
    EXPECT_EQ(Pref(data, "INDEX_WEAPON_DATA_"), "1");
    EXPECT_EQ(Pref(data, "Sound"), "0");
    EXPECT_EQ(Count(log, "Title: play"), 1);
    EXPECT_EQ(Count(log, "Paused"), 2);
    EXPECT_EQ(Count(log, "Resumed"), 1);
    EXPECT_NE(log.find("] Quit"), std::string::npos) << "quit from the pause's question, before the frames ran out\n" << log;
    EXPECT_EQ(log.find("Ran 1400 frames"), std::string::npos);
}

TEST_F(PadRun, ALossAndTheEndPanelsReplayWithThePad) {
    // Map 6, the stick held up the screen into the enemies until the gunman falls.
    const std::filesystem::path data = tmp.Path() / "data";
    SetPref(data, "STAGE_DATA_", "6");
    const std::string script = R"(200 a        # PLAY
230 lefty -1    # up the screen, into the fight
760 lefty 0
960 down        # from the doubling offer to REPLAY, once the panel shows both
990 a
1100 start      # the pause over the level begun again
1130 down
1160 down
1190 down       # QUIT GAME
1220 a
1250 up
1280 a
)";
    const std::string log = Run(data, script, 1500);
    EXPECT_EQ(exitCode, 0) << log;
    EXPECT_EQ(Count(log, "_lose"), 1) << log;
    EXPECT_EQ(Count(log, "Level: map "), 2) << "a level loaded again by REPLAY\n" << log;
    EXPECT_EQ(Count(log, "Title: up"), 1) << "no title between levels";
    EXPECT_EQ(Count(log, "Paused"), 1);
    EXPECT_EQ(log.find("Ran 1500 frames"), std::string::npos) << "quit before the frames ran out";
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
