// The soak: the game's own binary plays thousands of levels with the bot in one process, and the run
// report's per-level memory figures show whether anything grows. Not a test (it runs for an hour or
// more); the README keeps its last figures.
//
//   build/bench/soak [--levels N] [--seed S] [--gunman PATH] [--keep DIR]
//
// The content it plays is the shipped one with maps 6-30 replaced by copies of maps 1-5, so every
// level is a regular fight whatever the later maps hold; it is made fresh in a temporary folder.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/BuildPaths.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    long levels = 10000;
    unsigned seed = 1;
    std::string gunman = std::string(gm::build::BinaryDir()) + "/app/gunman";
    std::string keep;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--levels") o.levels = std::atol(value().c_str());
        else if (a == "--seed") o.seed = static_cast<unsigned>(std::atol(value().c_str()));
        else if (a == "--gunman") o.gunman = value();
        else if (a == "--keep") o.keep = value();
        else return false;
    }
    return o.levels > 0;
}

// The shipped content with maps 6-30 as copies of maps 1-5.
void MakeSoakContent(const fs::path& to) {
    fs::copy(gm::build::SourceContent(), to, fs::copy_options::recursive);
    const fs::path levels = to / "resources" / "Level";
    for (int map = 6; map <= 30; ++map) {
        const int source = (map - 1) % 5 + 1;
        fs::copy_file(levels / ("Stage " + std::to_string(source) + ".json"), levels / ("Stage " + std::to_string(map) + ".json"),
                      fs::copy_options::overwrite_existing);
    }
}

int Run(const std::vector<std::string>& args, const std::string& logFile) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The game's own log would be thousands of lines; the report has what the soak reads.
        std::freopen("/dev/null", "w", stdout);
        std::freopen(logFile.c_str(), "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::cerr << "usage: soak [--levels N] [--seed S] [--gunman PATH] [--keep DIR]\n";
        return 2;
    }
    char pattern[] = "/tmp/gunman-soak-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path work = o.keep.empty() ? fs::path(pattern) : fs::path(o.keep);
    fs::create_directories(work);
    MakeSoakContent(work / "content");
    const std::string report = (work / "report.json").string();
    const auto start = std::chrono::steady_clock::now();
    const int code = Run({o.gunman, "--headless", "--bot", "--seed", std::to_string(o.seed), "--levels", std::to_string(o.levels),
                          "--max-attempts", std::to_string(o.levels + 1), "--content", (work / "content").string(),
                          "--data-dir", (work / "data").string(), "--report", report},
                         (work / "game.log").string());
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;

    nlohmann::json doc;
    std::ifstream in(report);
    if (in) doc = nlohmann::json::parse(in, nullptr, false);
    const nlohmann::json levels = doc.is_object() && doc.contains("levels") ? doc["levels"] : nlohmann::json::array();
    long won = 0, lost = 0, stalls = 0;
    long peakAt100 = 0, peak = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& l = levels[i];
        (l.value("result", "") == "won" ? won : lost)++;
        if (l.value("simSeconds", 0.0) >= 600) ++stalls;
        // The run report's own records grow with every level; what else grows is what counts.
        const long rss = l.value("rssKb", 0L) - l.value("recordsKb", 0L);
        peak = std::max(peak, rss);
        if (i < 100) peakAt100 = std::max(peakAt100, rss);
    }
    const bool crashed = code != 0 && code != 3;
    if (code == 3 && static_cast<long>(levels.size()) < o.levels) ++stalls;  // the bot gave up on a level
    std::printf("levels %zu (won %ld, lost %ld) in %.1f min; exit %d; crashes %d; stalls %ld\n", levels.size(), won, lost,
                minutes, code, crashed ? 1 : 0, stalls);
    std::printf("peak resident memory: %ld KB in the first 100 levels, %ld KB over all %zu (%+.1f %%)\n", peakAt100, peak,
                levels.size(), peakAt100 ? 100.0 * (peak - peakAt100) / peakAt100 : 0.0);
    if (o.keep.empty()) fs::remove_all(work);
    else std::printf("kept in %s (the game's log is game.log)\n", work.c_str());
    return crashed || stalls ? 1 : 0;
}
