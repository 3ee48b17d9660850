#pragma once
// The command line: `gunman [global options]` or `gunman [global options] prefs <words>`; global
// options may also follow the prefs words.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    bool bot = false;
    long frames = 0;  // 0: no limit
    double fps = 60;
    std::optional<uint32_t> seed;
    int levels = 0;
    int untilMap = -1;
    int maxAttempts = 50;
    std::string dataDir;
    std::string settingsFile;
    std::string contentDir;
    std::string reportFile;
    std::string screenshotFile;
    int windowWidth = 0;  // --window-size WxH: the window's (or a screenshot's) size; 0: the phone's 540 x 960
    int windowHeight = 0;
    std::string keepSavedDataDir;  // a copy of the saved data at the first load of each map goes here

    bool prefsCommand = false;
    std::vector<std::string> prefsArgs;
};

enum class ParseResult { Run, Exit, UsageError };

// Prints help (Exit) or a usage message (UsageError, exit code 2) itself.
ParseResult ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::ostream& out,
                            std::ostream& err);
