#include "app/GameApp.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <climits>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include <fmt/format.h>

#include "app/BalanceCommand.h"
#include "app/Bot.h"
#include "app/PrefsCommand.h"
#include "app/ProcessMemory.h"
#include "app/SavedDataPerMap.h"
#include "base/SceneNames.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/Bindings.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/GameManager.h"
#include "sdk/AdsHelper.h"
#include "sdk/FIRhelper.h"
#include "ui/TitlePanel.h"
#include "sdk/MyAdsHelperBridge.h"

namespace {

// A headless run with no frame limit and nothing else to end it stops after this much game time.
constexpr long kDefaultHeadlessFrames = 600;

std::shared_ptr<gm::SqlitePreferenceStore> OpenStore() {
    std::string error;
    if (!gm::DataDir::Ensure(&error)) gm::Log::Error(error);
    return gm::SqlitePreferenceStore::Open(gm::DataDir::File("prefs.db"));
}

} // namespace

int RunGunman(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "balance") {
        // The runs are children of this very binary.
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        return RunBalanceCommand(ec ? std::string(argv[0]) : self.string(), {args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    AppOptions options;
    switch (ParseAppOptions(args, options, std::cout, std::cerr)) {
    case ParseResult::Exit:
        return 0;
    case ParseResult::UsageError:
        return 2;
    case ParseResult::Run:
        break;
    }
    GameApp app(std::move(options));
    return app.Run();
}

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() = default;

void GameApp::StartBot() {
    if (options_.bot)
        bot_ = std::make_unique<Bot>(gm::Random::Seed(), BotRun(options_.levels, options_.untilMap, options_.maxAttempts));
}

bool GameApp::StepBot(gm::Scene& scene) {
    if (!bot_) return true;
    // The bot's touches of this frame go in before the frame delivers input.
    bot_->Update(scene);
    return !bot_->finished();
}

void GameApp::FinishBot() {
    if (bot_) bot_->run().Finish(gm::Time::timeAsDouble());
}

bool GameApp::BotOutOfAttempts() const { return bot_ && bot_->outOfAttempts(); }

void GameApp::StepAdverts(gm::Scene& scene, float dt) {
    gm::SimulatedAdNetwork* network = gm::SimulatedAdNetwork::Installed();
    if (!network) return;
    network->Advance(dt);
    const auto& spans = network->settings().viewer.backgroundAt;
    viewerTime_ += dt;
    if (viewerSpan_ >= spans.size()) return;
    const auto& span = spans[viewerSpan_];
    if (!viewerAway_ && viewerTime_ >= span.at) {
        viewerAway_ = true;
        gm::Log::Infof("Viewer: the application goes to the background for {:.1f} s", span.forS);
        scene.SendApplicationPause(true);
    } else if (viewerAway_ && viewerTime_ >= span.at + span.forS) {
        viewerAway_ = false;
        ++viewerSpan_;
        scene.SendApplicationPause(false);
        OnForeground(scene);
    }
}

void GameApp::OnForeground(gm::Scene& scene) {
    gm::GameObject* bridge = scene.Find(qelta::sdk::MyAdsHelperBridge::kObjectName);
    auto* target = bridge ? bridge->GetComponent<qelta::sdk::MyAdsHelperBridge>() : nullptr;
    if (target) target->showOpenAds("back to the foreground");
}

void GameApp::StopAdverts() { gm::SimulatedAdNetwork::Uninstall(); }

void GameApp::FlushAnalytics() {
    if (gm::AnalyticsUploader* uploader = gm::AnalyticsUploader::Installed()) {
        // The last events go now if the service answers at once; otherwise they wait for the next run.
        if (!uploader->Flush(std::chrono::seconds(3)))
            gm::Log::Infof("analytics: {} events wait for the next run", uploader->Pending());
    }
}

int GameApp::Run() {
    gm::DataDir::SetProductName("gunman");
    if (!options_.dataDir.empty()) gm::DataDir::Set(options_.dataDir);
    if (options_.prefsCommand) return RunPrefs();
    int exitCode = 0;
    if (!Prepare(exitCode)) return FailedStart(exitCode);
    if (!options_.headless) {
        bool opened = false;
        const int code = RunWindowed(opened);
        if (opened) return code;
    } else if (!options_.screenshotFile.empty()) {
        gm::Log::Error("--screenshot needs a window; it cannot be used with --headless");
        return 2;
    }
    return RunHeadless();
}

int GameApp::RunPrefs() {
    auto store = OpenStore();
    return RunPrefsCommand(*store, options_.prefsArgs, std::cout, std::cerr, isatty(STDIN_FILENO) == 1);
}

bool GameApp::Prepare(int& exitCode) {
    auto store = OpenStore();
    // A diagnostic: GUNMAN_EXIT_AFTER_WRITES=k ends the process right after its k-th committed store
    // write, as a crash there would.
    if (const char* k = std::getenv("GUNMAN_EXIT_AFTER_WRITES"); k && *k) {
        char* end = nullptr;
        errno = 0;
        const long writes = std::strtol(k, &end, 10);
        if (errno == 0 && end && *end == '\0' && writes > 0) {
            store->StopAfterCommits(writes);
            gm::Log::Warningf("GUNMAN_EXIT_AFTER_WRITES: the game stops after its {}th committed store write", writes);
        } else {
            gm::Log::Errorf("GUNMAN_EXIT_AFTER_WRITES='{}' is not a positive count; ignored", k);
        }
    }
    if (!options_.keepSavedDataDir.empty()) {
        savedDataPerMap_ = std::make_unique<SavedDataPerMap>(store, options_.keepSavedDataDir);
        if (!savedDataPerMap_->Ready()) {
            failure_ = "the folder for the copies of the saved data cannot be made: " + options_.keepSavedDataDir;
            exitCode = 1;
            return false;
        }
    }
    gm::PlayerPrefs::Use(std::move(store));

    gm::Settings settings;
    std::string error;
    bool named = !options_.settingsFile.empty();
    std::string settingsPath = named ? options_.settingsFile : gm::DataDir::Path() + "/settings.json";
    if (!gm::Settings::LoadFile(settingsPath, !named, settings, error)) {
        gm::Log::Error(error);
        failure_ = error;
        exitCode = 1;
        return false;
    }
    gm::HttpClient::Default().SetSettings(settings.http);
    gm::Settings::SetCurrent(std::move(settings));

    if (!options_.contentDir.empty()) gm::Resources::SetContentRoot(options_.contentDir);
    auto problems = gm::ContentLoader::Validate();
    for (std::string& p : gm::AnimatorController::UnregisteredEvents()) problems.push_back(std::move(p));
    if (!problems.empty()) {
        for (const std::string& p : problems) gm::Log::Error("Bad content: " + p);
        failure_ = "Bad content: " + problems.front() +
                   (problems.size() > 1 ? fmt::format(" (and {} more problems)", problems.size() - 1) : std::string());
        exitCode = 1;
        return false;
    }
    if (!gm::ContentLoader::Install(error)) {
        gm::Log::Error(error);
        failure_ = error;
        exitCode = 1;
        return false;
    }

    uint32_t seed = options_.seed.value_or(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ static_cast<uint64_t>(getpid())));
    gm::Random::InitState(seed);
    gm::Log::Infof("Random seed {}", seed);
    // Nobody closes adverts in a headless run or when the bot plays: the scripted viewer does.
    gm::SimulatedAdNetwork::Install(gm::Settings::Current().adNetwork, seed, options_.headless || options_.bot);
    return true;
}

bool GameApp::LoadFirstScene(gm::Scene& scene) {
    gm::Time::Reset();
    // A run's first level opens on the title, with the player's own keys.
    TitlePanel::showOnNextLoad = true;
    gm::Bindings::Load();
    gm::Scene::SetActive(&scene);
    if (gm::SceneManager::LoadInto(scene, scenes::kLoading)) return true;
    gm::Log::Error("The first scene \"Loading\" could not be loaded");
    failure_ = "The first scene \"Loading\" could not be loaded";
    return false;
}

int GameApp::RunHeadless() {
    // Nobody is at a headless run to look at a store page.
    gm::DeviceLayer::Current().SetExternalOpenAllowed(false);
    // A bot run told when to stop (--levels, --until-map) needs no frame limit.
    const bool botLimited = options_.bot && (options_.levels > 0 || options_.untilMap >= 0);
    const long frames = options_.frames > 0 ? options_.frames : botLimited ? LONG_MAX : kDefaultHeadlessFrames;
    gm::Scene scene(scenes::kLoading);
    if (!LoadFirstScene(scene)) return FailedStart(1);
    const RunTotals totals = RunFrames(scene, frames, FrameHooks{});
    return EndRun(scene, totals, "", true);
}

GameApp::RunTotals GameApp::RunFrames(gm::Scene& scene, long maxFrames, const FrameHooks& hooks) {
    using Clock = std::chrono::steady_clock;
    const float fixedDt = static_cast<float>(1.0 / options_.fps);
    RunTotals totals;
    double wallSim = 0;
    const auto start = Clock::now();
    auto last = start;
    StartBot();
    while (maxFrames <= 0 || totals.frames < maxFrames) {
        if (hooks.poll && !hooks.poll()) break;
        if (!StepBot(scene) && !hooks.outlastBot) break;
        const auto frameStart = Clock::now();
        const float dt = hooks.fixedStep ? fixedDt
                                         : std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.0f, 0.1f);
        last = frameStart;
        StepAdverts(scene, dt);
        const bool lastFrame = maxFrames > 0 && totals.frames + 1 >= maxFrames;
        if (hooks.render) {
            scene.Tick(dt, [&] { hooks.render(lastFrame); });
        } else {
            scene.Tick(dt);
        }
        ++totals.frames;
        wallSim += dt;
        if (hooks.present) hooks.present(frameStart);
    }
    FinishBot();
    totals.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    totals.simSeconds = hooks.fixedStep ? totals.frames / options_.fps : wallSim;
    return totals;
}

int GameApp::EndRun(gm::Scene& scene, const RunTotals& totals, const std::string& figures, bool ok) {
    gm::Log::Infof("Ran {} frames ({:.2f} s of game time in {:.2f} s){}; scene {}", totals.frames, totals.simSeconds,
                   totals.wallSeconds, figures, scene.name());
    FlushAnalytics();
    const bool reportOk = WriteReport(totals.frames, totals.simSeconds, totals.wallSeconds);
    const bool outOfAttempts = BotOutOfAttempts();
    bot_.reset();
    StopAdverts();
    gm::AnalyticsUploader::Uninstall();
    gm::MainThreadQueue::Clear();
    return !(reportOk && ok) ? 1 : outOfAttempts ? 3 : 0;
}

int GameApp::FailedStart(int exitCode) {
    WriteReport(0, 0, 0);
    StopAdverts();
    return exitCode;
}

bool GameApp::WriteReport(long frames, double simSeconds, double wallSeconds) {
    if (options_.reportFile.empty()) return true;
    gm::Json report = gm::Json::object();
    if (!failure_.empty()) report["error"] = failure_;
    report["frames"] = frames;
    report["simSeconds"] = simSeconds;
    report["wallSeconds"] = wallSeconds;
    report["scene"] = gm::SceneManager::GetActiveSceneName();
    report["map"] = GameManager::loadedMapIndex;
    if (frameTimes_)
        report["frameMs"] = {{"median", frameTimes_->median}, {"p95", frameTimes_->p95}, {"max", frameTimes_->max}};
    report["levels"] = bot_ ? bot_->run().ToJson() : gm::Json::array();
    gm::Json adverts = gm::Json::object();
    gm::SimulatedAdNetwork* network = gm::SimulatedAdNetwork::Installed();
    for (gm::AdKind kind : {gm::AdKind::Banner, gm::AdKind::Interstitial, gm::AdKind::Rewarded}) {
        const auto s = network ? network->stats(kind) : gm::SimulatedAdNetwork::KindStats{};
        adverts[gm::AdKindKey(kind)] = {{"requests", s.requests}, {"loaded", s.loaded}, {"loadFails", s.loadFails},
                                        {"shown", s.shown}, {"showFails", s.showFails}, {"rewarded", s.rewarded},
                                        {"closedEarly", s.closedEarly}};
    }
    report["adverts"] = std::move(adverts);
    const auto& remote = qelta::sdk::FIRhelper::remoteConfigState();
    const qelta::sdk::AdsHelper* ads = qelta::sdk::AdsHelper::Instance();
    report["remoteConfig"] = {{"status", remote.status}, {"error", remote.error}, {"keys", remote.keys},
                              {"region", ads ? ads->chosenRegion() : std::string()}};
    gm::AnalyticsUploader* uploader = gm::AnalyticsUploader::Installed();
    report["analytics"] = {{"events", gm::AnalyticsSink::Default().EventsWritten()},
                           {"uploaded", uploader ? uploader->Uploaded() : 0},
                           {"pending", uploader ? uploader->Pending() : 0}};
    report["peakRssMiB"] = static_cast<double>(PeakResidentKb()) / 1024.0;
    std::ofstream out(options_.reportFile, std::ios::trunc);
    out << report.dump(2) << "\n";
    // A full disk shows only when the buffer goes out.
    out.close();
    if (!out) {
        gm::Log::Errorf("Cannot write the run report {}", options_.reportFile);
        return false;
    }
    return true;
}
