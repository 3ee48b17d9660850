#pragma once
// The command line: `gunman [global options]` or `gunman [global options] prefs <words>`; global
// options may also follow the prefs words. `gunman balance ...` has a command line of its own.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace gunman {

struct AppOptions {
    bool headless = false;
    bool bot = false;
    std::string botSkill = "expert";  // novice, average or expert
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
    std::string keepSavedDataDir;  // a copy of the saved data at the first load of each map goes here
    std::string logLevel = "info";  // trace, debug, info, warn or error
    // The window's size in points ("--window-size 1080x1920"); a screenshot run renders at this size.
    int windowWidth = 540;
    int windowHeight = 960;

    bool prefsCommand = false;
    std::vector<std::string> prefsArgs;
};

enum class ParseResult { Run, Exit, UsageError };

// Prints help or the version (Exit) or a usage message (UsageError, exit code 2) itself.
ParseResult ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::ostream& out,
                            std::ostream& err);

} // namespace gunman
