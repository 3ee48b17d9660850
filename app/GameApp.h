#pragma once
// One run of the game: saved data, settings, content, the first scene and the frame loop.
#include <string>

#include "app/AppOptions.h"

class GameApp {
public:
    explicit GameApp(AppOptions options) : options_(std::move(options)) {}
    // The process's exit code.
    int Run();

private:
    bool Prepare(int& exitCode);
    int RunPrefs();
    int RunHeadless();
    bool WriteReport(long frames, double simSeconds, double wallSeconds);

    AppOptions options_;
};

// The whole program: parses the command line and runs.
int RunGunman(int argc, char** argv);
