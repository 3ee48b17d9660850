#pragma once
// One run of the game: saved data, settings, content, the first scene and the frame loop.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"

namespace gm {
class Scene;
}

namespace gunman {

class Bot;
class BotRun;
class LevelWatch;
class SavedDataPerMap;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    // The process's exit code.
    int Run();

private:
    // Settings, content and services for a run; false with the reason in failure_ when it cannot start.
    bool Prepare(int& exitCode);
    // A run that could not start: its report still says why (exit code as given).
    int FailedStart(int exitCode);
    int RunPrefs();
    // The log file and the crash report, in the state folder.
    void StartLogging();
    // settings.json in the config folder (or where an earlier version left it, if it could not move).
    static std::string DefaultSettingsPath();
    int RunHeadless();
    // Starts the run's clock and builds the first scene, "Loading", into scene.
    bool LoadFirstScene(gm::Scene& scene);
    // The game in a window; opened is false (and nothing ran) when no window could be had.
    int RunWindowed(bool& opened);
    // What a run does around its frames; each hook may be left empty.
    struct FrameHooks {
        // Each frame is 1/fps s of game time; else the wall clock's time since the last (at most 0.1 s).
        bool fixedStep = true;
        // Frames go on after the bot's run is over (a screenshot run still takes its picture).
        bool outlastBot = false;
        std::function<bool()> poll;             // before a frame: false ends the run
        std::function<void(bool last)> render;  // inside the frame, after its late updates
        std::function<void(std::chrono::steady_clock::time_point frameStart)> present;  // after it
    };
    struct RunTotals {
        long frames = 0;
        double simSeconds = 0, wallSeconds = 0;
    };
    // The one frame loop of every run, headless or in a window: the bot's step, the adverts' clock and
    // the scene's frame, up to maxFrames (0: until the bot or a hook ends it).
    RunTotals RunFrames(gm::Scene& scene, long maxFrames, const FrameHooks& hooks);
    // The run is over: its log line (with figures appended), the analytics, the report, the services
    // stopped. The exit code: 1 when the report or ok failed, 3 when the bot ran out of attempts.
    int EndRun(gm::Scene& scene, const RunTotals& totals, const std::string& figures, bool ok);
    bool WriteReport(long frames, double simSeconds, double wallSeconds);
    // --bot: the bot plays the run, headless or in a window; else a watch keeps the levels a person
    // plays. StepBot gives them the frame about to be ticked and answers false once the bot's run is over.
    void StartBot();
    bool StepBot(gm::Scene& scene);
    // The level attempts of the run, whoever plays (null before the frame loop).
    BotRun* Records();
    // The frame loop ended: an attempt still being played is recorded as unfinished.
    void FinishBot();
    // The bot's run ended on its attempt bound or a stall (exit code 3).
    bool BotOutOfAttempts() const;
    // Before each frame: the advert network's clock moves on by the frame's step, and the scripted
    // viewer sends the application to the background and back when the settings say so.
    void StepAdverts(gm::Scene& scene, float dt);
    // Back in the foreground: the device layer asks the bridge for an app-open advert.
    static void OnForeground(gm::Scene& scene);
    // The run is over: the events still waiting go to the analytics service, briefly.
    static void FlushAnalytics();
    // The run is over: the network's thread stops before the queue it posts to is cleared.
    static void StopAdverts();

    AppOptions options_;
    // Why the run could not start or go on, for the report ("error"); empty while all is well.
    std::string failure_;
    // Windowed runs: frame times in milliseconds, for the report.
    struct FrameTimes {
        double median = 0, p95 = 0, p99 = 0, max = 0;
        // The worst frame from the first one drawn in the first level on (the loading scene's left out).
        double worstAfterStart = 0;
    };
    std::optional<FrameTimes> frameTimes_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<LevelWatch> levels_;  // a person's run: its level attempts
    std::unique_ptr<SavedDataPerMap> savedDataPerMap_;
    double viewerTime_ = 0;
    size_t viewerSpan_ = 0;
    bool viewerAway_ = false;
};

// The whole program: parses the command line and runs.
int RunGunman(int argc, char** argv);

} // namespace gunman
