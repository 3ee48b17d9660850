/*
 * Measures how hard each map is by running the program at `self` many times as child processes,
 * then writes the figures as JSON and HTML. For each skill RunBalanceCommand lists the jobs, a
 * climb per seed followed by an attempt per map and seed, and keeps a limited number running. A
 * climb leaves copies of its saved data that the attempts of its seed start from, so those must
 * wait until it has ended. Collect reads each child's report into its Job, the Jobs are summed
 * into MapFigures, and MapJson turns these into the records that the pages and the printed table
 * read.
 */
#include "app/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/content/Json.h"
#include "engine/core/JsonText.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/AtomicFile.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "base/SavedKeys.h"

// POSIX leaves the declaration of environ to the program. Launch passes it on, so the children
// inherit this process's environment.
extern char** environ;

namespace gunman {

namespace {

namespace fs = std::filesystem;

// Upper bound of --maps. The default "0..30" and the error message spell the number out, so they
// have to change with it.
constexpr int kLastMap = 30;
// A climb's bound of level attempts, as the climb test's.
constexpr int kClimbAttempts = 300;
// A climb's report holds every attempt; far more than any run writes.
constexpr std::size_t kMaxRunReportBytes = std::size_t{1} << 30;
// Used only to choose a band, and only at the average skill, since BandOf answers for the other
// two before it asks.
constexpr int kBossMaps[] = {5, 10, 13, 15, 18, 20, 23, 25, 28, 30};

bool IsBoss(int map) { return std::find(std::begin(kBossMaps), std::end(kBossMaps), map) != std::end(kBossMaps); }

// The wins per attempt each map should see. The bands are an average player's: stage 1 is learnt
// almost without dying, stage 2 teaches with a few deaths, the later maps cost more, and the bosses
// are the peaks. A novice should still win every map often enough to go on (no map a wall), and the
// expert should find none of them hard.
struct Band {
    // Shares of attempts from 0 to 1; a rate equal to either end is still inside.
    double low, high;
};
// The order of the tests matters: the skill decides first, and a boss map is caught before the map
// number is looked at. At average skill map 5 therefore gets 0.50 to 0.85, not the 0.70 to 0.95 of
// maps 6 to 9.
Band BandOf(int map, const std::string& skill) {
    if (skill == "novice") return {0.35, 1.00};
    if (skill == "expert") return {0.60, 1.00};
    if (IsBoss(map)) return {0.50, 0.85};
    if (map <= 4) return {0.85, 1.00};
    if (map <= 9) return {0.70, 0.95};
    return {0.60, 0.90};
}

// The weapons the shop sells for money or diamonds, and which of them is the top money weapon.
constexpr int kPricedWeapons[] = {1, 2, 5, 6, 8};
// FirstBought adds its extra counts for this weapon alone, and the printed summary recognises it
// by the presence of "climbsFromMap".
constexpr int kTopMoneyWeapon = 8;
// A purchase at this map or later is counted separately. The count is only reported: it neither
// puts a map out of its band nor changes the exit code.
constexpr int kTopWeaponNotBefore = 25;
// This order is both the order of the runs with "all" and the order of the columns on the joint
// page.
constexpr const char* kSkills[] = {"novice", "average", "expert"};

struct Range {
    long first, last;
};

// "7" gives 7..7 and "3..9" gives 3..9, while "9..3" is refused. At most ten digits a side keep
// stol within a 64-bit long. `out` is written before the bounds are tested, so it holds a usable
// range only after true.
bool ParseRange(const std::string& text, long min, long max, Range& out) {
    static const std::regex form(R"(^(\d{1,10})(?:\.\.(\d{1,10}))?$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    out.first = std::stol(m[1]);
    out.last = m[2].matched ? std::stol(m[2]) : out.first;
    return out.first <= out.last && out.first >= min && out.last <= max;
}

// A climb plays the seed's game from a fresh install, keeping a copy of the saved data at the first
// load of each map; an attempt plays one map from the copy its seed's climb kept there.
struct Job {
    bool climb = false;
    int map = -1;  // an attempt's map
    long seed;
    fs::path dir;
    pid_t pid = -1;
    // Negative means not over yet. Attempts wait on their climb's value, so each way a climb can
    // end has to set it to zero or more.
    int exitCode = -1;
    bool reached = true;  // an attempt: its seed's climb got to the map
    gm::Json attempt;     // an attempt: the run's first level attempt, null if it has none
    gm::Json levels;      // a climb: every level attempt of the run
};

// Must match the folder Launch gives a climb for its copies, which is "maps" inside the job's own
// folder.
fs::path ClimbCopies(const fs::path& root, long seed) { return root / "climbs" / fmt::format("seed-{}", seed) / "maps"; }

// The old folder goes first, so that a report or a map copy left by an earlier run into the same
// --out is not taken for this run's.
bool MakeFreshDir(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) error = fmt::format("cannot make {}: {}", dir.string(), ec.message());
    return !ec;
}

// An attempt's saved data is the copy its climb kept at the map's first load.
bool PrepareAttempt(const Job& job, const fs::path& copy, std::string& error) {
    // The copy becomes prefs.db in the attempt's own folder, which Launch passes as --data-dir.
    // The climb's copy itself is thus not the one the attempt writes to.
    if (!MakeFreshDir(job.dir, error)) return false;
    std::error_code ec;
    fs::copy_file(copy, job.dir / "prefs.db", ec);
    if (ec) error = fmt::format("cannot copy {}: {}", copy.string(), ec.message());
    return !ec;
}

// Starts the child and returns its pid at once, or -1; waiting is left to the caller. The job's
// folder must exist by now, since the log is opened in it.
pid_t Launch(const std::string& self, const Job& job, int untilMap, const std::string& content, const std::string& skill) {
    std::vector<std::string> args = {self,   "--headless", "--bot", "--bot-skill", skill, "--seed", std::to_string(job.seed),
                                     "--report", (job.dir / "r.json").string()};
    if (job.climb) {
        // The run the climb test makes: adverts as their defaults, continues taken when offered.
        args.insert(args.end(), {"--until-map", std::to_string(untilMap), "--max-attempts", std::to_string(kClimbAttempts),
                                 "--data-dir", (job.dir / "data").string(), "--keep-saved-data-per-map", (job.dir / "maps").string()});
    } else {
        // No map number is passed: the saved data in the folder decides where the bot starts, and
        // "--levels 1" ends the run after a single level attempt.
        args.insert(args.end(), {"--levels", "1", "--data-dir", job.dir.string()});
    }
    // Left out when empty, because ParseAppOptions refuses an empty --content.
    if (!content.empty()) args.insert(args.end(), {"--content", content});
    // These pointers reach into the strings of `args`, so the list must not change from here until
    // the spawn. posix_spawn needs the closing null to find the end.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = (job.dir / "log.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added: standard output is pointed at the log first,
    // and only then does standard error become a duplicate of it. The other way round, errors
    // would go to the parent's output and break up the progress bar.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn takes `self` as a path and does not search PATH. After a failure the content of
    // pid is unspecified, hence the explicit -1.
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Needs the job's exit code to be set already, as that helps decide what is deleted. A report that
// cannot be read or parsed gives a value that is not an object, so `levels` or `attempt` simply
// stays null.
void Collect(Job& job) {
    std::string text, error;
    gm::Json report = gm::RegularFile::Read((job.dir / "r.json").string(), kMaxRunReportBytes, text, error)
                          ? gm::Json::parse(text, nullptr, false)
                          : gm::Json();
    // The object test must come first: indexing a null value by key would turn it into an object,
    // and indexing other types throws. A missing "levels" reads as null and fails the array test.
    const bool hasLevels = report.is_object() && report["levels"].is_array() && !report["levels"].empty();
    if (job.climb) {
        if (hasLevels) job.levels = report["levels"];
    } else if (hasLevels) {
        job.attempt = report["levels"][0];
    }
    // What is left of a good run is its report (and a climb's copies); a failed one keeps its log and
    // saved data to look at.
    const bool good = job.climb ? job.exitCode == 0 : job.exitCode == 0 && job.attempt.is_object() && job.attempt.value("result", "") != "stuck";
    // "maps" has to survive in a climb's folder, because the attempts of its seed are started from
    // those copies later.
    if (good) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(job.dir, ec))
            if (entry.path().filename() != "r.json" && entry.path().filename() != "maps") fs::remove_all(entry.path(), ec);
    }
}

// Interpolates between the two nearest sorted values; q runs from 0 to 1. For {1, 2, 4, 10} and q
// = 0.9 the position is 0.9 * 3 = 2.7, so the result is 4 + (10 - 4) * 0.7 = 8.2. The list is
// taken by value because it gets sorted, and an empty one gives 0.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at)), hi = static_cast<size_t>(std::ceil(at));
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// An empty list gives 0 instead of a division by zero, so a map without attempts still gets
// numbers.
double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// Rounds halves away from zero: 0.66667 to 4 digits becomes 6666.7, then 6667, then 0.6667.
double Round(double v, int digits) {
    const double f = std::pow(10.0, digits);
    return std::round(v * f) / f;
}

// The sums for one map. A run lands in exactly one of unreached, failed, unfinished or attempts;
// wins and stuck are parts of attempts. The plain lists, such as times and deaths, get one entry
// per counted attempt.
struct MapFigures {
    int map = 0;
    std::string mode;
    int attempts = 0, wins = 0, failed = 0, stuck = 0;
    int unfinished = 0;  // cut off before a result: not an attempt of the map's figures
    std::vector<double> times, deaths, damage, stars, money, kills;
    std::map<std::string, std::vector<double>> killsBy;
    std::map<std::string, int> classes;
    // Indexed in the order health, damage, speed, bulletSpeed. The two `names` arrays, one where
    // the lists are filled and one in MapJson, must keep that same order.
    std::vector<double> scaling[4];
    std::vector<long> unreached;  // seeds whose climb never loaded the map
    std::vector<double> startHealth;
    std::map<int, int> startWeapon;  // weapon index: attempts that carried it
    std::vector<double> moneyCarried;
    std::map<int, int> owned;  // weapon index: attempts that began with it owned
    std::map<std::string, double> damageBy;  // health lost to each source, summed over the attempts
    std::map<std::string, int> deathsBy;
};

// "3-5" or "5": the spread of the health the attempts started with.
std::string Spread(const gm::Json& health) {
    // MapJson writes 0 for both ends when there were no attempts, and that is what this test
    // recognises.
    if (health["max"].get<double>() <= 0) return "-";  // no attempt
    const double lo = health["min"].get<double>(), hi = health["max"].get<double>();
    return lo == hi ? fmt::format("{:g}", lo) : fmt::format("{:g}-{:g}", lo, hi);
}

// "1x12 2x8": how many attempts carried each weapon.
std::string Weapons(const gm::Json& weapons) {
    std::string out;
    for (const auto& [index, n] : weapons.items()) out += fmt::format("{}{}x{}", out.empty() ? "" : " ", index, n.get<int>());
    return out.empty() ? "-" : out;
}

// "trap Saw 5, Knife 2": the sources by count, most first.
template <typename Count>
std::string BySource(const gm::Json& counts, const char* format) {
    // The count stands first in the pair for the sort below, which is stable, so sources with
    // equal counts keep the order they have in the JSON.
    std::vector<std::pair<Count, std::string>> list;
    for (const auto& [source, n] : counts.items()) list.emplace_back(n.template get<Count>(), source);
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string out;
    // fmt checks format strings at compile time; one that arrives as a parameter has to be wrapped
    // in fmt::runtime and is checked only when it is used.
    for (const auto& [n, source] : list) out += (out.empty() ? "" : ", ") + source + " " + fmt::format(fmt::runtime(format), n);
    return out.empty() ? "-" : out;
}

// Builds the record that the charts, both pages and the printed table read by key, so renaming a
// key here means renaming it there. Lists without entries come out as zeros, and the flags tell
// such a map from one with real zeros.
gm::Json MapJson(const MapFigures& f, const std::string& skill) {
    const Band band = BandOf(f.map, skill);
    // Without attempts the rate is 0, and the flags below test the attempt count so that this is
    // not read as "too hard".
    const double rate = f.attempts ? static_cast<double>(f.wins) / f.attempts : 0;
    gm::Json j = gm::Json::object();
    j["map"] = f.map;
    j["mode"] = f.mode;
    j["attempts"] = f.attempts;
    j["wins"] = f.wins;
    j["winRate"] = Round(rate, 4);
    j["band"] = {band.low, band.high};
    // A map some climb never got to is out of its band too: the maps before it stopped that climb.
    std::vector<std::string> flags;
    // Failed runs and unreached seeds put a map out of its band even when the win rate of the
    // remaining attempts lies inside it.
    if (f.failed) flags.push_back("failed runs");
    if (!f.unreached.empty())
        flags.push_back(fmt::format("not reached by {} climb{}", f.unreached.size(), f.unreached.size() == 1 ? "" : "s"));
    // The unrounded rate is compared, with a small tolerance for floating point, so a rate that
    // sits on the edge stays inside: 17 wins in 20 attempts on map 2 at average skill is 0.85, the
    // low end itself.
    if (f.attempts > 0 && rate < band.low - 1e-9) flags.push_back("too hard");
    if (f.attempts > 0 && rate > band.high + 1e-9) flags.push_back("too easy");
    // Said only when nothing else explains the gap, for instance when the map's runs were all
    // unfinished.
    if (f.attempts == 0 && flags.empty()) flags.push_back("no attempts");
    std::string flag;
    for (const std::string& each : flags) flag += (flag.empty() ? "" : "; ") + each;
    j["inBand"] = flags.empty();
    j["flag"] = flag;
    j["unreached"] = f.unreached;
    // min_element and max_element return the end iterator for an empty list, which must not be
    // dereferenced.
    j["startHealth"] = {{"min", f.startHealth.empty() ? 0 : *std::min_element(f.startHealth.begin(), f.startHealth.end())},
                        {"median", Round(Quantile(f.startHealth, 0.5), 2)},
                        {"max", f.startHealth.empty() ? 0 : *std::max_element(f.startHealth.begin(), f.startHealth.end())}};
    gm::Json weapons = gm::Json::object();
    for (const auto& [index, n] : f.startWeapon) weapons[std::to_string(index)] = n;
    j["startWeapon"] = std::move(weapons);
    j["stuck"] = f.stuck;
    j["unfinished"] = f.unfinished;
    j["failedRuns"] = f.failed;
    j["timeMedian"] = Round(Quantile(f.times, 0.5), 2);
    j["timeP90"] = Round(Quantile(f.times, 0.9), 2);
    j["deaths"] = Round(Mean(f.deaths), 3);
    j["damageTaken"] = Round(Mean(f.damage), 3);
    j["stars"] = Round(Mean(f.stars), 3);
    j["money"] = Round(Mean(f.money), 1);
    j["kills"] = Round(Mean(f.kills), 2);
    j["moneyCarried"] = Round(Quantile(f.moneyCarried, 0.5), 1);
    gm::Json owned = gm::Json::object();
    // A weapon owned at the start of 3 of 8 attempts gives 0.375.
    for (const auto& [index, n] : f.owned) owned[std::to_string(index)] = Round(static_cast<double>(n) / std::max(1, f.attempts), 3);
    j["weaponsOwned"] = std::move(owned);  // the share of attempts that began with each weapon owned
    gm::Json damageBy = gm::Json::object();
    for (const auto& [source, lost] : f.damageBy) damageBy[source] = Round(lost / std::max(1, f.attempts), 3);
    j["damageBySource"] = std::move(damageBy);  // per attempt
    gm::Json deathsBy = gm::Json::object();
    for (const auto& [source, n] : f.deathsBy) deathsBy[source] = n;
    j["deathsBySource"] = std::move(deathsBy);  // summed over the attempts
    gm::Json by = gm::Json::object();
    // This mean is taken over the attempts whose report names the source, while damageBySource
    // above divides by the map's attempts as a whole.
    for (const auto& [source, counts] : f.killsBy) by[source] = Round(Mean(counts), 2);
    j["killsBySource"] = std::move(by);
    gm::Json difficulty = gm::Json::object();
    gm::Json classes = gm::Json::object();
    for (const auto& [name, n] : f.classes) classes[name] = n;
    difficulty["classes"] = std::move(classes);
    const char* names[] = {"health", "damage", "speed", "bulletSpeed"};
    for (int i = 0; i < 4; ++i) difficulty[names[i]] = Round(Mean(f.scaling[i]), 2);
    j["difficulty"] = std::move(difficulty);
    return j;
}

// Handles text that goes between tags; quotes pass unchanged. The one attribute that receives its
// result is the link in SideBySide, which holds a name from kSkills.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// One bar chart per measure, every map a bar; the win rate's chart shades each map's band.
std::string Chart(const gm::Json& maps, const char* key, const char* title, const char* unit) {
    constexpr int kW = 900, kH = 220, kLeft = 50, kBottom = 30, kTop = 10;
    double top = 0;
    // A key starting with "/" names a member inside the map's record ("/startHealth/median").
    const auto value = [&](const gm::Json& m) { return (key[0] == '/' ? m[gm::Json::json_pointer(key)] : m[key]).get<double>(); };
    for (const auto& m : maps) top = std::max(top, value(m));
    // The win rate keeps a fixed axis from 0 to 1, so that charts of different runs can be
    // compared by eye.
    if (std::string(key) == "winRate") top = 1;
    // With nothing but zeros the axis would have no height and y would divide by zero.
    if (top <= 0) top = 1;
    // The width left for one map: with 31 maps it is 840 / 31, about 27 pixels.
    const double slot = static_cast<double>(kW - kLeft - 10) / std::max<size_t>(1, maps.size());
    // SVG counts y downwards, so larger values get smaller results: y(0) is 190, y(top / 2) is 100
    // and y(top) is 10.
    const auto y = [&](double v) { return kTop + (kH - kTop - kBottom) * (1 - v / top); };
    std::string svg = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" role="img">)", kW, kH);
    svg += fmt::format(R"(<line x1="{}" y1="{}" x2="{}" y2="{}" stroke="#888"/>)", kLeft, y(0), kW - 10, y(0));
    for (double t : {0.0, 0.5, 1.0})
        svg += fmt::format(R"(<text x="{}" y="{:.1f}" font-size="11" text-anchor="end" fill="#444">{}</text>)", kLeft - 4,
                           y(top * t) + 4, Round(top * t, 2));
    size_t i = 0;
    for (const auto& m : maps) {
        const double x = kLeft + slot * static_cast<double>(i++);
        const double v = value(m);
        const bool rate = std::string(key) == "winRate";
        // SVG paints in document order, so the band has to be written before the bar to lie behind
        // it.
        if (rate) {
            const double lo = m["band"][0].get<double>(), hi = m["band"][1].get<double>();
            svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="#dfe9f5"/>)", x, y(hi),
                               slot - 1, y(lo) - y(hi));
        }
        // The colour follows inBand and not the bar's height alone: a bar that ends within the
        // shaded band is still red when the map had failed runs or unreached seeds.
        const char* colour = !rate ? "#5b7fb0" : m["inBand"].get<bool>() ? "#4a9a5a" : "#c8503c";
        svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="{}"><title>map {}: {} {}</title></rect>)",
                           x + slot * 0.15, y(v), slot * 0.7, y(0) - y(v), colour, m["map"].get<int>(), v, unit);
        svg += fmt::format(R"(<text x="{:.1f}" y="{}" font-size="10" text-anchor="middle" fill="#444">{}</text>)", x + slot / 2,
                           kH - kBottom + 14, m["map"].get<int>());
    }
    svg += "</svg>";
    return fmt::format("<h2>{}</h2>\n{}\n", Escape(title), svg);
}

// Styles and charts are written inline, so the page needs no other file. front() and back() need
// at least one map, which the check of --maps ensures.
std::string Html(const gm::Json& report) {
    const gm::Json& maps = report["maps"];
    std::string html = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>gunman balance</title>
<style>body{font-family:sans-serif;margin:24px;color:#222}table{border-collapse:collapse}td,th{padding:3px 8px;border-bottom:1px solid #ddd;text-align:right}
th{background:#f0f0f0}.out{color:#c8503c;font-weight:bold}h2{font-size:16px;margin:22px 0 4px}</style></head><body>
)";
    html += fmt::format("<h1>Balance: maps {}..{}, seeds {}..{}, the bot playing as {}</h1>\n", report["maps"].front()["map"].get<int>(),
                        report["maps"].back()["map"].get<int>(), report["seeds"][0].get<long>(), report["seeds"][1].get<long>(),
                        Escape(report["skill"].get<std::string>()));
    const int outside = report["outOfBand"].get<int>();
    html += fmt::format("<p>{} attempts, {} map{} outside their band. For each seed the bot first climbs from a fresh "
                        "install, keeping the saved data it has at the first load of each map; then it plays each map "
                        "once per seed from that seed's copy.</p>\n",
                        report["attempts"].get<int>(), outside, outside == 1 ? "" : "s");
    html += Chart(maps, "winRate", "Wins per attempt (shaded: the map's band)", "");
    html += Chart(maps, "/startHealth/median", "Health carried into the map (median at the start of an attempt)", "");
    html += Chart(maps, "timeMedian", "Median time of an attempt (s of game time)", "s");
    html += Chart(maps, "timeP90", "90th percentile time (s)", "s");
    html += Chart(maps, "deaths", "Deaths per attempt", "");
    html += Chart(maps, "damageTaken", "Health lost per attempt", "");
    html += Chart(maps, "stars", "Stars per attempt", "");
    html += Chart(maps, "money", "Money earned per attempt", "");
    html += Chart(maps, "kills", "Kills per attempt", "");
    html += Chart(maps, "moneyCarried", "Money carried into the map (median at the start of an attempt)", "");
    html += "<h2>Table</h2>\n<table><tr><th>map</th><th>mode</th><th>attempts</th><th>wins</th><th>band</th><th>median s</th>"
            "<th>p90 s</th><th>deaths</th><th>health lost</th><th>stars</th><th>money</th><th>kills (placed/spawned/boss/bonus)</th>"
            "<th>difficulty</th><th>health at start</th><th>weapon (index x attempts)</th><th>money carried</th><th>owned (share)</th>"
            "<th>deaths by</th><th>health lost to (per attempt)</th><th>not reached by seeds</th></tr>\n";
    for (const auto& m : maps) {
        // Holds only the sources that occurred, which is why the row reads its four kinds through
        // value() with a default of 0.
        const auto& by = m["killsBySource"];
        std::string classes;
        for (const auto& [name, n] : m["difficulty"]["classes"].items()) classes += fmt::format("{}{} {}", classes.empty() ? "" : ", ", name, n.get<int>());
        std::string unreached;
        for (const auto& seed : m["unreached"]) unreached += fmt::format("{}{}", unreached.empty() ? "" : " ", seed.get<long>());
        // The values are matched to the columns by position alone, so a new column needs its
        // header above, its placeholder and its argument at the same place.
        html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td class=\"{}\">{:.0f} %</td><td>{:.0f}–{:.0f} %</td><td>{}</td><td>{}</td>"
                            "<td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}/{}/{}/{}</td><td>{}</td><td>{} (median {:g})</td><td>{}</td>"
                            "<td>{}</td><td>{}</td><td>{}</td><td>{}</td><td class=\"{}\">{}</td></tr>\n",
                            m["map"].get<int>(), Escape(m["mode"].get<std::string>()), m["attempts"].get<int>(),
                            m["inBand"].get<bool>() ? "" : "out", m["winRate"].get<double>() * 100, m["band"][0].get<double>() * 100,
                            m["band"][1].get<double>() * 100, m["timeMedian"].get<double>(), m["timeP90"].get<double>(),
                            m["deaths"].get<double>(), m["damageTaken"].get<double>(), m["stars"].get<double>(),
                            m["money"].get<double>(), by.value("placed", 0.0), by.value("spawned", 0.0), by.value("boss", 0.0),
                            by.value("bonus", 0.0), Escape(classes), Spread(m["startHealth"]),
                            m["startHealth"]["median"].get<double>(), Weapons(m["startWeapon"]), m["moneyCarried"].get<double>(),
                            Escape(BySource<double>(m["weaponsOwned"], "{:g}")), Escape(BySource<int>(m["deathsBySource"], "{}")),
                            Escape(BySource<double>(m["damageBySource"], "{:g}")), unreached.empty() ? "" : "out",
                            unreached.empty() ? "-" : Escape(unreached));
    }
    html += "</table>\n";
    html += "<h2>Weapons first bought</h2>\n<p>The map at whose start each climb first owned each weapon (- : never).</p>\n"
            "<table><tr><th>weapon</th><th>climbs that bought it</th><th>median map</th><th>maps</th></tr>\n";
    for (const auto& w : report["firstBought"]) {
        std::string at;
        // A null entry is a climb without a purchase and prints as "-", so the positions still
        // follow the order of the seeds.
        for (const auto& m : w["maps"]) at += (at.empty() ? "" : " ") + (m.is_null() ? std::string("-") : std::to_string(m.get<int>()));
        html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n", w["weapon"].get<int>(), w["climbs"].get<int>(),
                            w["medianMap"].is_null() ? std::string("-") : fmt::format("{:g}", w["medianMap"].get<double>()), at);
    }
    html += "</table>\n</body></html>\n";
    return html;
}

// For each priced weapon, the map at whose start each climb first owned it (null: never), in the
// climbs' order; a weapon owned from a climb's first attempt was not bought in it.
gm::Json FirstBought(const std::vector<Job>& all, size_t climbs) {
    // Relies on the first `climbs` entries of the list being the climbs, in seed order. If a
    // climb's level attempts began on maps 0, 1 and 4 and weapon 2 is first listed as owned in the
    // third, its entry for weapon 2 is 4.
    gm::Json list = gm::Json::array();
    for (const int weapon : kPricedWeapons) {
        gm::Json maps = gm::Json::array();
        std::vector<double> reached;
        for (size_t i = 0; i < climbs; ++i) {
            gm::Json at;  // null
            bool ownedAtStart = false;
            for (const auto& level : all[i].levels) {
                const gm::Json owned = level.value("owned", gm::Json::array());
                const bool has = std::find(owned.begin(), owned.end(), weapon) != owned.end();
                // Comparing addresses picks out the first element, which works because the loop
                // goes by reference. What is owned there was there from the start, so it never
                // counts as bought.
                if (&level == &all[i].levels.front()) ownedAtStart = has;
                if (has && !ownedAtStart) {
                    at = level.value("map", -1);
                    reached.push_back(at.get<int>());
                    break;
                }
            }
            // Pushed whether or not there was a purchase, so `maps` has one entry per climb, while
            // `reached` holds only the purchases.
            maps.push_back(std::move(at));
        }
        gm::Json w = {{"weapon", weapon}, {"maps", std::move(maps)}, {"climbs", reached.size()}};
        // Quantile gives 0 for an empty list, which would read as map 0, so null stands for "no
        // purchase" instead.
        w["medianMap"] = reached.empty() ? gm::Json() : gm::Json(Round(Quantile(reached, 0.5), 1));
        if (weapon == kTopMoneyWeapon) {
            int late = 0;
            // Adds 1 for each purchase at or after the limit: maps 24, 25 and 28 give 2.
            for (const double m : reached) late += m >= kTopWeaponNotBefore;
            w["notBeforeMap"] = kTopWeaponNotBefore;
            w["climbsFromMap"] = late;  // bought at that map or later
            // Counts the climbs without a purchase, whatever the cause, so one that ended early or
            // left no report is among them.
            w["climbsNever"] = static_cast<int>(climbs - reached.size());
        }
        list.push_back(std::move(w));
    }
    return list;
}

// The skills' reports on one page: per map, each skill's wins against its band, health lost, median
// time and what took the lives; each skill's own page has the rest.
std::string SideBySide(const std::vector<gm::Json>& reports) {
    std::string html = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>gunman balance: the skills</title>
<style>body{font-family:sans-serif;margin:24px;color:#222}table{border-collapse:collapse}td,th{padding:3px 8px;border-bottom:1px solid #ddd;text-align:right}
td{white-space:nowrap}th{background:#f0f0f0}.out{color:#c8503c;font-weight:bold}td.by{text-align:left;font-size:12px;white-space:normal}</style></head><body>
)";
    // The first report supplies the seeds, map numbers and modes for the whole page, so the list
    // must not be empty.
    const gm::Json& first = reports.front();
    html += fmt::format("<h1>Balance by skill: seeds {}..{}</h1>\n<p>", first["seeds"][0].get<long>(), first["seeds"][1].get<long>());
    for (const gm::Json& r : reports) {
        const std::string skill = r["skill"].get<std::string>();
        // The skill's name is also the name of its folder under the page's own, so the relative
        // link holds when the output folder is moved.
        html += fmt::format("<a href=\"{0}/balance.html\">{0}</a>: {1} map{2} outside the bands. ", Escape(skill),
                            r["outOfBand"].get<int>(), r["outOfBand"].get<int>() == 1 ? "" : "s");
    }
    html += "</p>\n<table><tr><th rowspan=\"2\">map</th><th rowspan=\"2\">mode</th>";
    // The span of five must equal the number of sub-headers written per skill below and of the
    // cells each skill adds to a row.
    for (const gm::Json& r : reports) html += fmt::format("<th colspan=\"5\">{}</th>", Escape(r["skill"].get<std::string>()));
    html += "</tr>\n<tr>";
    for (size_t i = 0; i < reports.size(); ++i)
        html += "<th>wins</th><th>band</th><th>health lost</th><th>median s</th><th>lives taken by</th>";
    html += "</tr>\n";
    for (size_t row = 0; row < first["maps"].size(); ++row) {
        const gm::Json& m = first["maps"][row];
        html += fmt::format("<tr><td>{}</td><td>{}</td>", m["map"].get<int>(), Escape(m["mode"].get<std::string>()));
        for (const gm::Json& r : reports) {
            // Rows match by index, because the skills' runs all use the same range of maps in the
            // same order.
            const gm::Json& each = r["maps"][row];
            html += fmt::format("<td class=\"{}\">{:.0f} %</td><td>{:.0f}–{:.0f} %</td><td>{}</td><td>{}</td><td class=\"by\">{}</td>",
                                each["inBand"].get<bool>() ? "" : "out", each["winRate"].get<double>() * 100,
                                each["band"][0].get<double>() * 100, each["band"][1].get<double>() * 100,
                                each["damageTaken"].get<double>(), each["timeMedian"].get<double>(),
                                Escape(BySource<int>(each["deathsBySource"], "{}")));
        }
        html += "</tr>\n";
    }
    html += "</table>\n</body></html>\n";
    return html;
}

void Progress(std::ostream& out, size_t done, size_t total) {
    constexpr int kWidth = 40;
    // Integer division rounds down, so the bar is full only at the end: 10 of 62 jobs give 400 /
    // 62 = 6 marks. A total of zero counts as complete.
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    // Redrawn only when the bar grows, so a log of it stays short.
    static int drawn = -1;
    // `drawn` outlives the call and is shared by the skills, so the first draw at zero is exempt
    // from the test; otherwise a new bar could be skipped. The last step is exempt as well.
    if (filled == drawn && done != total && done != 0) return;
    drawn = filled;
    // The carriage return redraws the bar in place, without ending the line; the caller ends it
    // once the jobs are done.
    out << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(kWidth - filled), '.') << "] "
        << done << "/" << total << std::flush;
}

} // namespace

// Returns 2 for a usage error and 0 for help. After the runs it returns 0 if each map is in its
// band and each job could be started, and otherwise 1, as it does when a report cannot be written.
int RunBalanceCommand(const std::string& self, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app("gunman balance: the bot plays every map once per seed and reports each map's balance", "gunman balance");
    std::string seedsText, mapsText = "0..30", outDir = "balance", content, skill = "average";
    // hardware_concurrency may return 0 when the number is not known, hence the floor of one.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("--seeds", seedsText, "the seeds, A..B (or one seed)")->required();
    app.add_option("--maps", mapsText, "the maps, M..N (default 0..30)");
    app.add_option("--skill", skill, "how well the bot plays: novice, average (the default), expert, or all three in turn")
        ->check(CLI::IsMember({"novice", "average", "expert", "all"}));
    app.add_option("--jobs", jobs, "runs at once (default: one per core)");
    app.add_option("--out", outDir, "folder of balance.json, balance.html and the runs (default ./balance)");
    app.add_option("--content", content, "content folder of the runs");
    // Last word first, as CLI11 expects from a vector.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "gunman balance: " << e.what() << "\nRun gunman balance --help for the options.\n";
        return 2;
    }
    Range seeds{}, maps{};
    const char* problem = nullptr;
    // The first problem found is the one reported, and the order matters: the last test reads
    // `seeds`, which has been filled only if this one passed. The upper limit is the largest value
    // of the 32-bit seed in AppOptions.
    if (!ParseRange(seedsText, 0, 4294967295L, seeds)) problem = "--seeds must be A..B with 0 <= A <= B < 2^32";
    else if (!ParseRange(mapsText, 0, kLastMap, maps)) problem = "--maps must be M..N with 0 <= M <= N <= 30";
    else if (jobs < 1 || jobs > 256) problem = "--jobs must be from 1 to 256";
    else if (outDir.empty()) problem = "--out must not be empty";
    else if (seeds.last - seeds.first >= 100000) problem = "--seeds spans too many seeds (at most 100000)";
    if (problem) {
        err << "gunman balance: " << problem << "\nRun gunman balance --help for the options.\n";
        return 2;
    }

    // One skill's runs and report in `root`; with "all", each skill in a folder of its own and a page
    // that sets them side by side.
    const auto runSkill = [&](const std::string& skill, const fs::path& root, gm::Json& report) -> int {
        // A climb goes on until it loads the map after the last one asked for, so that the copy
        // for maps.last has been made by then. For --maps 0..30 this is 31.
        const int untilMap = static_cast<int>(maps.last) + 1;
        // The climbs come first in the list: an attempt waits for its seed's climb.
        std::vector<Job> all;
        for (long s = seeds.first; s <= seeds.last; ++s) {
            Job climb;
            climb.climb = true;
            climb.seed = s;
            climb.dir = root / "climbs" / fmt::format("seed-{}", s);
            all.push_back(std::move(climb));
        }
        // Splits the list: indices below this are climbs, the others attempts.
        const size_t climbs = all.size();
        for (long m = maps.first; m <= maps.last; ++m)
            for (long s = seeds.first; s <= seeds.last; ++s) {
                Job job;
                job.map = static_cast<int>(m);
                job.seed = s;
                // The map number is padded to two digits so that the folders sort by map.
                job.dir = root / "runs" / fmt::format("map-{:02}-seed-{}", m, s);
                all.push_back(std::move(job));
            }
        // Works because the climbs were added seed by seed from the front: with seeds 5..8, seed 7
        // is at index 2.
        const auto climbOf = [&](const Job& job) -> const Job& { return all[static_cast<size_t>(job.seed - seeds.first)]; };

        // Up to `jobs` children at once, each on its own saved data; an attempt starts once its seed's
        // climb is over, in the list's order, so the same seeds make the same runs.
        std::vector<bool> started(all.size(), false);
        size_t done = 0;
        // Leads from a child's pid back to its place in the list, since waitpid reports nothing
        // but the pid and status.
        std::map<pid_t, size_t> running;
        int spawnFailures = 0;
        Progress(out, 0, all.size());
        // Starts with a newline to leave the line of the progress bar. It only reports and counts;
        // the caller must still mark the job as done.
        const auto fail = [&](const Job& job, const std::string& error) {
            err << "\ngunman balance: " << (job.climb ? "climb" : fmt::format("map {}", job.map)) << " seed " << job.seed << ": " << error
                << "\n";
            ++spawnFailures;
        };
        // Each job must raise `done` exactly once, either here when it cannot be started or below
        // when its child has ended. A job that missed it would keep this loop from finishing.
        while (done < all.size()) {
            // The scan starts at the front each time, so a free slot goes to the earliest job in
            // the list that is able to start.
            for (size_t i = 0; i < all.size() && running.size() < static_cast<size_t>(jobs); ++i) {
                if (started[i]) continue;
                Job& job = all[i];
                if (!job.climb && climbOf(job).exitCode < 0) continue;  // its climb still runs
                // Marked before anything can fail, so a job that could not be started is not tried
                // again.
                started[i] = true;
                std::string error;
                if (!job.climb) {
                    const fs::path copy = ClimbCopies(root, job.seed) / fmt::format("map-{}.db", job.map);
                    std::error_code ec;
                    // No copy means that the climb never loaded this map. No child is started and
                    // it is not counted as a failure to start, but the seed is listed under the
                    // map's unreached ones.
                    if (!fs::exists(copy, ec)) {
                        job.reached = false;
                        Progress(out, ++done, all.size());
                        continue;
                    }
                    // An attempt that fails here or in Launch keeps a null `attempt`, which later
                    // counts as a failed run of its map.
                    if (!PrepareAttempt(job, copy, error)) {
                        fail(job, error);
                        Progress(out, ++done, all.size());
                        continue;
                    }
                } else if (!MakeFreshDir(job.dir, error)) {
                    fail(job, error);
                    // Marks the climb as over. Were it left at -1, the attempts of its seed would
                    // wait for it without end.
                    job.exitCode = 1;
                    Progress(out, ++done, all.size());
                    continue;
                }
                if ((job.pid = Launch(self, job, untilMap, content, skill)) < 0) {
                    fail(job, "cannot start the run");
                    if (job.climb) job.exitCode = 1;
                    Progress(out, ++done, all.size());
                    continue;
                }
                running[job.pid] = i;
            }
            // With no child to wait for, waitpid would fail, so the loop's own condition is tested
            // again instead.
            if (running.empty()) continue;
            int status = 0;
            const pid_t pid = waitpid(-1, &status, 0);
            if (pid < 0) break;
            auto it = running.find(pid);
            // A child that was not started by this loop is none of its jobs.
            if (it == running.end()) continue;
            Job& job = all[it->second];
            running.erase(it);
            // A child ended by a signal gets 128 plus the signal's number, as in a shell: SIGKILL
            // (9) gives 137. The value is never negative, so a killed climb also releases its
            // attempts.
            job.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            // Runs before the next scan of the list, so a climb's folder is already tidied when
            // its first attempt copies from it.
            Collect(job);
            Progress(out, ++done, all.size());
        }
        out << "\n";

        std::vector<MapFigures> figures;
        for (long m = maps.first; m <= maps.last; ++m) {
            figures.emplace_back();
            figures.back().map = static_cast<int>(m);
        }
        for (size_t i = climbs; i < all.size(); ++i) {
            const Job& job = all[i];
            // Figures are stored from maps.first on: with --maps 10..12, map 11 is at index 1.
            MapFigures& f = figures[static_cast<size_t>(job.map - maps.first)];
            if (!job.reached) {
                f.unreached.push_back(job.seed);
                continue;
            }
            const gm::Json& a = job.attempt;
            // Exit code 3 is accepted beside 0 as long as the report holds an attempt; with
            // another code the run is a failed one, even if it left a report.
            if (!a.is_object() || (job.exitCode != 0 && job.exitCode != 3)) {
                ++f.failed;
                continue;
            }
            const std::string result = a.value("result", "");
            // Leaves before the attempt is counted, so a run that was cut off does not lower the
            // win rate.
            if (result == "unfinished") {
                ++f.unfinished;
                continue;
            }
            if (f.mode.empty()) f.mode = a.value("mode", "");
            ++f.attempts;
            // The comparisons add 0 or 1. A stuck run counts as an attempt without a win: 6 won
            // and 1 stuck out of 10 gives a rate of 0.6.
            f.wins += result == "won";
            f.stuck += result == "stuck";
            f.times.push_back(a.value("simSeconds", 0.0));
            f.deaths.push_back(a.value("deaths", 0));
            f.damage.push_back(a.value("damageTaken", 0.0));
            f.stars.push_back(a.value("stars", 0));
            f.money.push_back(a.value("earned", 0));
            f.kills.push_back(a.value("kills", 0));
            f.startHealth.push_back(a.value("health", 0.0));
            ++f.startWeapon[a.value("gun", 0)];
            f.moneyCarried.push_back(a.value("money", 0));
            // `a` is const, and reading a missing key of a const JSON object by index is
            // undefined, so the optional parts are tested for first.
            if (a.contains("owned"))
                for (const auto& w : a["owned"]) ++f.owned[w.get<int>()];
            if (a.contains("damageBySource"))
                for (const auto& [source, lost] : a["damageBySource"].items()) f.damageBy[source] += lost.get<double>();
            if (a.contains("deathsBySource"))
                for (const auto& [source, n] : a["deathsBySource"].items()) f.deathsBy[source] += n.get<int>();
            if (a.contains("killsBySource"))
                for (const auto& [source, n] : a["killsBySource"].items()) f.killsBy[source].push_back(n.get<double>());
            if (a.contains("difficulty")) {
                const auto& d = a["difficulty"];
                ++f.classes[d.value("class", "")];
                const char* names[] = {"health", "damage", "speed", "bulletSpeed"};
                for (int i = 0; i < 4; ++i) f.scaling[i].push_back(d.value(names[i], 0.0));
            }
        }

        // Each climb: how it ended, how far it got and how many attempts it took.
        gm::Json climbList = gm::Json::array();
        for (size_t i = 0; i < climbs; ++i) {
            const Job& c = all[i];
            // Stays -1 if the climb left no level attempts to read.
            int furthest = -1, wins = 0;
            for (const auto& level : c.levels) {
                furthest = std::max(furthest, level.value("map", -1));
                wins += level.value("result", "") == "won";
            }
            climbList.push_back({{"seed", c.seed}, {"exitCode", c.exitCode}, {"reachedUntilMap", c.exitCode == 0},
                                 {"attempts", c.levels.size()}, {"wins", wins}, {"furthestMap", furthest}});
        }

        report = gm::Json::object();
        report["seeds"] = {seeds.first, seeds.last};
        report["skill"] = skill;
        report["firstBought"] = FirstBought(all, climbs);
        report["climbs"] = std::move(climbList);
        report["attempts"] = 0;
        report["outOfBand"] = 0;
        report["maps"] = gm::Json::array();
        int attempts = 0, outOfBand = 0;
        for (const MapFigures& f : figures) {
            gm::Json j = MapJson(f, skill);
            attempts += f.attempts;
            outOfBand += !j["inBand"].get<bool>();
            report["maps"].push_back(std::move(j));
        }
        report["attempts"] = attempts;
        report["outOfBand"] = outOfBand;

        std::error_code ec;
        // The error code is not looked at here: if the folder cannot be made, the write below
        // fails and reports it.
        fs::create_directories(root, ec);
        {
            std::string error;
            if (!gm::AtomicFile::Write((root / "balance.json").string(), gm::JsonText(report, 2) + "\n", error, false) ||
                !gm::AtomicFile::Write((root / "balance.html").string(), Html(report), error, false)) {
                err << "gunman balance: cannot write the report in " << root.string() << " (" << error << ")\n";
                return 1;
            }
        }

        // The widths are chosen to line up with the rows below: a rate takes 5 places plus "%"
        // under a header of 6, and a band takes 4 + 1 + 3 + 1 under one of 9.
        out << fmt::format("{:>4} {:<10} {:>5} {:>6} {:>9} {:>7} {:>7} {:>6} {:>6} {:>5} {:>6} {:>6} {:>7} {:<12}  {}\n", "map",
                           "mode", "tries", "wins", "band", "med s", "p90 s", "deaths", "lost", "stars", "money", "kills", "health",
                           "weapon", "");
        for (const auto& m : report["maps"])
            out << fmt::format("{:>4} {:<10} {:>5} {:>5.0f}% {:>4.0f}-{:<3.0f}% {:>7.1f} {:>7.1f} {:>6.2f} {:>6.2f} {:>5.2f} {:>6.0f} {:>6.1f} "
                               "{:>7} {:<12}  {}\n",
                               m["map"].get<int>(), m["mode"].get<std::string>(), m["attempts"].get<int>(),
                               m["winRate"].get<double>() * 100, m["band"][0].get<double>() * 100, m["band"][1].get<double>() * 100,
                               m["timeMedian"].get<double>(), m["timeP90"].get<double>(), m["deaths"].get<double>(),
                               m["damageTaken"].get<double>(), m["stars"].get<double>(), m["money"].get<double>(),
                               m["kills"].get<double>(), Spread(m["startHealth"]), Weapons(m["startWeapon"]), m["flag"].get<std::string>());
        for (const auto& c : report["climbs"])
            if (!c["reachedUntilMap"].get<bool>())
                out << fmt::format("The climb of seed {} ended at map {} after {} attempts (exit code {}) before reaching map {}\n",
                                   c["seed"].get<long>(), c["furthestMap"].get<int>(), c["attempts"].get<size_t>(),
                                   c["exitCode"].get<int>(), untilMap);
        for (const auto& w : report["firstBought"])
            out << fmt::format("Weapon {} first bought by {} of {} climbs, at map {}{}\n", w["weapon"].get<int>(), w["climbs"].get<int>(),
                               climbs, w["medianMap"].is_null() ? std::string("-") : fmt::format("{:g} (median)", w["medianMap"].get<double>()),
                               w.contains("climbsFromMap")
                                   ? fmt::format("; at map {} or later by {} of {} climbs, never by {}", kTopWeaponNotBefore,
                                                 w["climbsFromMap"].get<int>(), climbs, w["climbsNever"].get<int>())
                                   : "");
        out << fmt::format("{} attempts at skill {}; {} of {} maps outside their band. Report: {}\n", attempts, skill, outOfBand,
                           report["maps"].size(), (root / "balance.html").string());
        // Children that started but failed are covered too, since a failed run puts its map out of
        // its band.
        return outOfBand == 0 && spawnFailures == 0 ? 0 : 1;
    };
    // Made absolute once, so the paths handed to the children do not depend on a working
    // directory.
    const fs::path root = fs::absolute(outDir);
    if (skill != "all") {
        gm::Json report;
        return runSkill(skill, root, report);
    }
    int code = 0;
    std::vector<gm::Json> reports;
    for (const char* each : kSkills) {
        out << "Skill " << each << ":\n";
        reports.emplace_back();
        // The highest code is kept, so one skill with a problem makes the whole command return 1
        // while the remaining skills still run. The report is filled in before it is written to
        // disk, so the joint page can use it even if that write failed.
        code = std::max(code, runSkill(each, root / each, reports.back()));
    }
    std::string error;
    if (!gm::AtomicFile::Write((root / "balance.html").string(), SideBySide(reports), error, false)) {
        err << "gunman balance: cannot write the report in " << root.string() << " (" << error << ")\n";
        return 1;
    }
    out << "The skills side by side: " << (root / "balance.html").string() << "\n";
    return code;
}

} // namespace gunman
