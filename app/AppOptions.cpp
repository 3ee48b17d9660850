/*
 * Turns the command line into AppOptions and tells the caller whether to run, leave or report
 * misuse. Each word is first sorted into the global options or the words of the prefs command,
 * then CLI11 parses the global ones into the fields bound to them, and last come the checks that
 * span a range or need a message of their own. The fields are written as the stages go, so after a
 * UsageError the options may be partly filled.
 */
#include "app/AppOptions.h"

#include <cstdio>
#include <ostream>

#include <CLI/CLI.hpp>

#include "base/Version.h"
#include "engine/core/Log.h"

namespace gunman {

namespace {

// About 190 days of game time at 60 frames a second: any longer is a typing slip.
constexpr long kMaxFrames = 1000000000;

// The global option a word names ("--frames" or "--frames=5"), or null when it names none.
const CLI::Option* GlobalOption(const CLI::App& app, const std::string& word) {
    // Cutting at "=" lets "--frames=5" look up "--frames"; without one, find gives npos and the
    // whole word is looked up. The no-throw lookup answers null for a word like "-5", which is how
    // a negative number stays a plain value.
    if (word.rfind("-", 0) != 0 || word == "-" || word == "--") return nullptr;
    return app.get_option_no_throw(word.substr(0, word.find('=')));
}

// "WxH" with both sides from 64 to 8192 pixels; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // "1080x1920" splits at index 4. "x1920" and "1080x" are refused here, and a second x lands in
    // the height, where the digit check refuses it.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto side = [](const std::string& digits, int& value) {
        // Five digits at most keep std::stoi from overflowing. An empty string would pass both
        // tests and make stoi throw, so the caller must rule out empty sides first.
        if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::stoi(digits);
        return value >= 64 && value <= 8192;
    };
    // The width is stored even when the height is then refused, so the two values mean something
    // only after true.
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

} // namespace

ParseResult ParseAppOptions(const std::vector<std::string>& args, AppOptions& options, std::ostream& out,
                            std::ostream& err) {
    // The options below hold references to the caller's fields, so one that is not given leaves
    // its field's default in place.
    CLI::App app("gunman: a 3D action shooter", "gunman");
    app.add_flag("--headless", options.headless, "run without a window at a fixed time step");
    app.add_flag("--bot", options.bot, "let the bot play");
    app.add_option("--bot-skill", options.botSkill, "how well the bot plays: novice, average or expert (the default)")
        ->check(CLI::IsMember({"novice", "average", "expert"}));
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
    std::string windowSize;
    app.add_option("--window-size", windowSize, "window size in points, WxH (default 540x960)");
    app.add_option("--keep-saved-data-per-map", options.keepSavedDataDir,
                   "at the first load of each map, keep a copy of the saved data as DIR/map-<N>.db");
    app.add_option("--log-level", options.logLevel, "trace, debug, info (the default), warn or error");
    bool version = false;
    app.add_flag("--version", version, "print the version and exit");
    app.footer("Subcommands:\n"
               "  gunman prefs list | get KEY | set KEY VALUE [--int|--float|--string] | reset [--yes]\n"
               "      read and edit the saved data\n"
               "  gunman balance --seeds A..B [--skill S] [--maps M..N] [--jobs J] [--out DIR] [--content DIR]\n"
               "      play seeds with the bot and write balance.json and balance.html (gunman balance --help)\n"
               "The manual: man gunman");
    // Split the global options from the prefs command's own words, so that "prefs set K -5" keeps
    // "-5" as a value.
    std::vector<std::string> global;
    // Once "--" follows the prefs word, the rest goes to prefsArgs untouched, even words that name
    // global options. The "--" itself is passed on too.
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
            // A flag expects no value (its type still has a size): only an option takes the next word.
            const bool takesValue = option->get_expected_min() > 0;
            // The value is taken along unseen, so "--data-dir prefs" names a folder and does not
            // start the prefs command. An option that ends the line without its value is left for
            // CLI11 to refuse.
            if (takesValue && a.find('=') == std::string::npos && i + 1 < args.size()) global.push_back(args[++i]);
            continue;
        }
        // Only the first "prefs" starts the command; a second one becomes one of its words.
        if (!options.prefsCommand && a == "prefs") {
            options.prefsCommand = true;
            continue;
        }
        if (options.prefsCommand) {
            options.prefsArgs.push_back(a);
            continue;
        }
        // Words that name no option go to CLI11 as well, which refuses them as unexpected
        // arguments.
        global.push_back(a);
    }

    // A value written with "=" and nothing after it is a slip, not a request for the default.
    for (const std::string& a : global)
        if (const CLI::Option* option = GlobalOption(app, a); option && a.ends_with("=")) {
            err << "gunman: " << a << " needs a value\nRun gunman --help for the options.\n";
            return ParseResult::UsageError;
        }
    // CLI11's parse of a vector takes the words from the back, so they must be handed over last
    // first.
    std::vector<std::string> reversed(global.rbegin(), global.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so this handler must stay ahead of the general one,
        // or --help would end as a usage error.
        out << app.help();
        return ParseResult::Exit;
    } catch (const CLI::ParseError& e) {
        err << "gunman: " << e.what() << "\n" << "Run gunman --help for the options.\n";
        return ParseResult::UsageError;
    }
    // Answered ahead of the range checks: "--version --fps 0" still prints the version.
    if (version) {
        out << GameVersionLine() << "\n";
        return ParseResult::Exit;
    }
    // Each failed check below overwrites this, so of several problems the last one tested is
    // reported.
    const char* problem = nullptr;
    if (!gm::Log::LevelNamed(options.logLevel)) problem = "--log-level must be trace, debug, info, warn or error";
    // An empty folder or file name would quietly mean the default one (the real profile, for the data).
    for (const auto& [name, value] : {std::pair{"--data-dir", &options.dataDir}, {"--settings", &options.settingsFile},
                                      {"--content", &options.contentDir}, {"--report", &options.reportFile},
                                      {"--screenshot", &options.screenshotFile},
                                      {"--keep-saved-data-per-map", &options.keepSavedDataDir},
                                      {"--log-level", &options.logLevel}})
        if (app.get_option(name)->count() > 0 && value->empty()) {
            // The option's count tells an empty value that was given from an option left out,
            // since both leave the string empty.
            err << "gunman: " << name << " must not be empty\nRun gunman --help for the options.\n";
            return ParseResult::UsageError;
        }
    if (options.frames < 0 || options.frames > kMaxFrames) problem = "--frames must be from 0 to 1000000000";
    // The test is a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(options.fps >= 1 && options.fps <= 1000)) problem = "--fps must be between 1 and 1000";
    if (options.levels < 0) problem = "--levels must not be negative";
    // The default of -1 stands for "not given", so a negative value is an error only if the option
    // was used.
    if (app.get_option("--until-map")->count() > 0 && options.untilMap < 0) problem = "--until-map must not be negative";
    if (!windowSize.empty() && !ParseWindowSize(windowSize, options.windowWidth, options.windowHeight))
        problem = "--window-size must be WxH, each side from 64 to 8192";
    if (options.maxAttempts < 1) problem = "--max-attempts must be at least 1";
    if (problem) {
        err << "gunman: " << problem << "\nRun gunman --help for the options.\n";
        return ParseResult::UsageError;
    }
    return ParseResult::Run;
}

} // namespace gunman
