#include "app/AppOptions.h"

#include <ostream>

#include <CLI/CLI.hpp>

namespace {

// The global option a word names ("--frames" or "--frames=5"), or null when it names none.
const CLI::Option* GlobalOption(const CLI::App& app, const std::string& word) {
    if (word.rfind("-", 0) != 0 || word == "-" || word == "--") return nullptr;
    return app.get_option_no_throw(word.substr(0, word.find('=')));
}

} // namespace

ParseResult ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::ostream& out,
                            std::ostream& err) {
    CLI::App app("gunman: a 3D action shooter", "gunman");
    app.add_flag("--headless", options.headless, "run without a window at a fixed time step");
    app.add_flag("--bot", options.bot, "let the bot play");
    app.add_option("--frames", options.frames, "end the run after N frames");
    app.add_option("--fps", options.fps, "frames per second of game time in headless runs");
    app.add_option("--seed", options.seed, "seed of every random source");
    app.add_option("--levels", options.levels, "end a bot run after N level attempts");
    app.add_option("--until-map", options.untilMap, "end a bot run at the first load of map N or beyond");
    app.add_option("--max-attempts", options.maxAttempts, "bound of level attempts");
    app.add_option("--data-dir", options.dataDir, "where saved data is kept");
    app.add_option("--settings", options.settingsFile, "settings file");
    app.add_option("--content", options.contentDir, "content folder");
    app.add_option("--report", options.reportFile, "write a run report (JSON) here");
    app.add_option("--screenshot", options.screenshotFile, "render, write a PNG here and exit");
    app.footer("Saved data: gunman prefs list | get KEY | set KEY VALUE [--int|--float|--string] | reset [--yes]");
    // Split the global options from the prefs command's own words, so that "prefs set K -5" keeps
    // "-5" as a value.
    std::vector<std::string> global;
    bool afterDashes = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options.prefsCommand && (afterDashes || a == "--")) {
            afterDashes = true;
            options.prefsArgs.push_back(a);
            continue;
        }
        if (const CLI::Option* option = GlobalOption(app, a)) {
            global.push_back(a);
            const bool takesValue = option->get_type_size() != 0;
            if (takesValue && a.find('=') == std::string::npos && i + 1 < args.size()) global.push_back(args[++i]);
            continue;
        }
        if (!options.prefsCommand && a == "prefs") {
            options.prefsCommand = true;
            continue;
        }
        if (options.prefsCommand) {
            options.prefsArgs.push_back(a);
            continue;
        }
        global.push_back(a);
    }

    std::vector<std::string> reversed(global.rbegin(), global.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return ParseResult::Exit;
    } catch (const CLI::ParseError& e) {
        err << "gunman: " << e.what() << "\n" << "Run gunman --help for the options.\n";
        return ParseResult::UsageError;
    }
    const char* problem = nullptr;
    if (options.frames < 0) problem = "--frames must not be negative";
    if (!(options.fps >= 1 && options.fps <= 1000)) problem = "--fps must be between 1 and 1000";
    if (options.levels < 0) problem = "--levels must not be negative";
    if (options.maxAttempts < 1) problem = "--max-attempts must be at least 1";
    if (problem) {
        err << "gunman: " << problem << "\nRun gunman --help for the options.\n";
        return ParseResult::UsageError;
    }
    return ParseResult::Run;
}
