#pragma once
// One run of the game: saved data, settings, content, the first scene and the frame loop.
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"

namespace gm {
class Scene;
}
class Bot;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    // The process's exit code.
    int Run();

private:
    bool Prepare(int& exitCode);
    int RunPrefs();
    int RunHeadless();
    // Starts the run's clock and builds the first scene, "Loading", into scene.
    bool LoadFirstScene(gm::Scene& scene);
    // The game in a window; opened is false (and nothing ran) when no window could be had.
    int RunWindowed(bool& opened);
    bool WriteReport(long frames, double simSeconds, double wallSeconds);
    // --bot: the bot plays the run, headless or in a window. StepBot gives it the frame about to be
    // ticked and answers false once its run is over.
    void StartBot();
    bool StepBot(gm::Scene& scene);
    // The frame loop ended: an attempt still being played counts as lost.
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
    // Windowed runs: frame times in milliseconds, for the report.
    struct FrameTimes {
        double median = 0, p95 = 0, max = 0;
    };
    std::optional<FrameTimes> frameTimes_;
    std::unique_ptr<Bot> bot_;
    double viewerTime_ = 0;
    size_t viewerSpan_ = 0;
    bool viewerAway_ = false;
};

// The whole program: parses the command line and runs.
int RunGunman(int argc, char** argv);
