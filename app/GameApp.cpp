/*
 * Takes the game from its command line to its exit code. RunGunman hands the balance command its
 * own arguments, or builds a GameApp whose Run prepares the data folder, log, store, settings,
 * content and random seed in that order, since the later steps read what the earlier ones set.
 * RunFrames then steps the bot, the adverts and the scene once a frame, and EndRun writes the JSON
 * report before it tears down what the report reads. A step that fails leaves its reason in
 * failure_, which FailedStart puts in the report. The exit code is 0 for a good run, 1 for a
 * failure, 2 for wrong usage and 3 for a bot out of attempts.
 */
#include "app/GameApp.h"
#include "app/BrowserFrame.h"
#include "app/RequiredContent.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <climits>
#include <iostream>
#include <unistd.h>

#include <fmt/format.h>

#include "app/BalanceCommand.h"
#include "app/Bot.h"
#include "app/LevelWatch.h"
#include "app/PrefsCommand.h"
#include "app/ProcessMemory.h"
#include "app/SavedDataPerMap.h"
#include "app/ServiceWiring.h"
#include "base/SceneNames.h"
#include "base/Version.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/http/HttpClient.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Bindings.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/platform/OneFolderMove.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/GameManager.h"
#include "sdk/AdsHelper.h"
#include "sdk/FIRhelper.h"
#include "ui/TitlePanel.h"
#include "sdk/MyAdsHelperBridge.h"

namespace gunman {

namespace {

// A headless run with no frame limit and nothing else to end it stops after this much game time.
constexpr long kDefaultHeadlessFrames = 600;
// The log file rotates at this size, keeping this many older files beside it.
constexpr size_t kLogFileBytes = 2 * 1024 * 1024;
constexpr size_t kLogFilesKept = 2;

// A diagnostic: GUNMAN_CRASH_AT_FRAME=N makes the game fault on purpose before frame N, to see
// what a crash leaves behind. 0 when unset.
long CrashFrame() {
    const char* n = std::getenv("GUNMAN_CRASH_AT_FRAME");
    if (!n || !*n) return 0;
    char* end = nullptr;
    const long frame = std::strtol(n, &end, 10);
    // The whole text has to be a positive number: "12" gives 12, while "12x" leaves end on the x
    // and gives 0, as do "0" and "-3".
    return end && *end == '\0' && frame > 0 ? frame : 0;
}

} // namespace

// Outside the unnamed namespace and never inlined: the crash report's backtrace names it. The
// sanitizers would stop the store themselves; the fault is left to happen.
volatile int* volatile gNowhere = nullptr;
__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashOnPurpose() {
    // Logged first, because the store below does not return. The pointer and the int behind it are
    // both volatile, so the compiler can neither assume the null nor drop the store.
    gm::Log::Error("GUNMAN_CRASH_AT_FRAME: the game faults on purpose");
    *gNowhere = 1;
}

namespace {

// The path comes from DataDir, so Run must have set the folder before this is called. A folder
// that cannot be made is logged and the open is still tried.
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
        // The link gives the binary's full path even when argv[0] is a bare name found through
        // PATH. If it cannot be read, ec is set instead of an exception thrown, and argv[0]
        // serves.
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

// Defined here, where Bot, LevelWatch and SavedDataPerMap are complete types, as destroying them
// through their smart pointers requires.
GameApp::~GameApp() = default;

// Sets one of bot_ and levels_, never both, and StepBot and Records rely on that. The bot is
// seeded from gm::Random, so this has to follow the seeding in Prepare. A skill name that Named
// does not know falls back to the default BotSkill, which is the expert.
void GameApp::StartBot() {
    if (options_.bot)
        bot_ = std::make_unique<Bot>(gm::Random::Seed(), BotRun(options_.levels, options_.untilMap, options_.maxAttempts),
                                     BotSkill::Named(options_.botSkill).value_or(BotSkill{}));
    else
        levels_ = std::make_unique<LevelWatch>(BotRun(0, -1, INT_MAX));  // a person plays as long as they like
}

// False means the bot has finished, which ends RunFrames unless its hooks outlast the bot. With a
// person playing, the levels are only watched and the answer stays true.
bool GameApp::StepBot(gm::Scene& scene) {
    if (levels_) {
        bool loaded = false;
        levels_->Look(scene, loaded);
    }
    if (!bot_) return true;
    // The bot's touches of this frame go in before the frame delivers input.
    bot_->Update(scene);
    return !bot_->finished();
}

// Null until StartBot has run and again once EndRun has dropped both owners, so callers must check
// it.
BotRun* GameApp::Records() { return bot_ ? &bot_->run() : levels_ ? &levels_->run() : nullptr; }

void GameApp::FinishBot() {
    if (BotRun* records = Records()) records->Finish(gm::Time::timeAsDouble());
}

bool GameApp::BotOutOfAttempts() const { return bot_ && bot_->outOfAttempts(); }

// Plays the scripted viewer's trips to the background, one span after another, on the same step
// the scene gets. A span at 10 s lasting 5 s pauses the game on the first frame at or past 10 s
// and resumes it on the first at or past 15 s. Each call makes at most one change, so even a span
// of no length pauses for a frame. The spans are taken in list order: one listed after a later
// span waits for it.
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
        // The scene is told it is running again before the advert for coming back is asked for.
        scene.SendApplicationPause(false);
        OnForeground(scene);
    }
}

// The bridge is looked up by its object's name at each return; a scene without it simply shows no
// advert here.
void GameApp::OnForeground(gm::Scene& scene) {
    gm::GameObject* bridge = scene.Find(MyAdsHelperBridge::kObjectName);
    auto* target = bridge ? bridge->GetComponent<MyAdsHelperBridge>() : nullptr;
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

void GameApp::StartLogging() {
    std::string error;
    const std::string state = gm::DataDir::Path(gm::DataKind::State);
    if (!gm::DataDir::Ensure(gm::DataKind::State, &error)) {
        gm::Log::Errorf("Cannot make {}: {}; no log file or crash report this run", state, error);
        return;
    }
    // A log file that will not open does not stop the crash report from being installed. The file
    // is opened first so that the warning about an earlier crash can reach it too.
    if (!gm::Log::OpenFile(state + "/gunman.log", kLogFileBytes, kLogFilesKept, error))
        gm::Log::Errorf("Cannot open the log file in {}: {}", state, error);
    gm::CrashReport::Install(state, GameVersion(), GameBuild());
    if (const std::string earlier = gm::CrashReport::Unannounced(state); !earlier.empty())
        gm::Log::Warningf("The game crashed in an earlier run; its report is {}", earlier);
}

int GameApp::Run() {
    // The product name and the chosen folder come before anything asks DataDir for a path, since
    // the log, the store and the default settings file are all found through it.
    gm::DataDir::SetProductName("gunman");
    if (!options_.dataDir.empty()) gm::DataDir::Set(options_.dataDir);
    gm::Log::SetConsoleLevel(gm::Log::LevelNamed(options_.logLevel).value_or(gm::LogLevel::Info));
    // Before anything is read: files an earlier version kept in the data folder move to their homes.
    gm::OneFolderMove::Run();
    // The preferences command leaves before StartLogging and Prepare: it needs only the store, not
    // settings, content or adverts.
    if (options_.prefsCommand) return RunPrefs();
    StartLogging();
    gm::Log::Info(GameVersionLine());
    int exitCode = 0;
    if (!Prepare(exitCode)) return FailedStart(exitCode);
    if (!options_.headless) {
        bool opened = false;
        const int code = RunWindowed(opened);
        // The windowed run's code is final only if a window opened; otherwise the game already
        // prepared goes on to RunHeadless.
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

// On failure this returns false with exitCode and failure_ both set, and Run passes the code on to
// FailedStart. On success exitCode is left as it was.
bool GameApp::Prepare(int& exitCode) {
    WireServices();
    auto store = OpenStore();
    // A diagnostic: GUNMAN_EXIT_AFTER_WRITES=k ends the process right after its k-th committed store
    // write, as a crash there would.
    if (const char* k = std::getenv("GUNMAN_EXIT_AFTER_WRITES"); k && *k) {
        // strtol tells of an overflow through errno and never clears it, hence the reset before
        // the call. A count too large for a long is then refused instead of being taken as
        // LONG_MAX.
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
    // This shares the store, so it has to come before the local pointer is moved into PlayerPrefs
    // below.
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
    std::string settingsPath = named ? options_.settingsFile : DefaultSettingsPath();
    if (!gm::Settings::LoadFile(settingsPath, !named, settings, error)) {
        gm::Log::Error(error);
        failure_ = error;
        exitCode = 1;
        return false;
    }
    // The http part is read before the settings are moved away on the next line; later code, such
    // as the advert network's setup, reads them through Settings::Current.
    gm::HttpClient::Default().SetSettings(settings.http);
    gm::Settings::SetCurrent(std::move(settings));

    if (!options_.contentDir.empty()) gm::Resources::SetContentRoot(options_.contentDir);
    RequireGameContent();
    // Problems from both checks are gathered in one list and all logged, so one start shows them
    // together. The report's error holds the first and a count: three problems end in "(and 2 more
    // problems)".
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

    // With no seed given, the clock's ticks are mixed with the process id, so that runs started at
    // the same moment are unlikely to share one. The result is cut to 32 bits.
    uint32_t seed = options_.seed.value_or(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ static_cast<uint64_t>(getpid())));
    // The same seed goes to the advert network below, and StartBot later reads it back for the
    // bot. It is logged so that a run can be started again with it.
    gm::Random::InitState(seed);
    gm::Log::Infof("Random seed {}", seed);
    // Nobody closes adverts in a headless run or when the bot plays: the scripted viewer does.
    gm::SimulatedAdNetwork::Install(gm::Settings::Current().adNetwork, seed, options_.headless || options_.bot);
    return true;
}

std::string GameApp::DefaultSettingsPath() {
    const std::string path = gm::DataDir::Path(gm::DataKind::Config) + "/settings.json";
    // A file an earlier version kept that could not be moved is read where it is.
    const std::string old = gm::DataDir::Path(gm::DataKind::Data) + "/settings.json";
    std::error_code ec;
    // The old file is used only when the new one is not there; with neither present the new path
    // is returned. Taking ec keeps a folder that cannot be read from throwing.
    return !std::filesystem::exists(path, ec) && std::filesystem::is_regular_file(old, ec) ? old : path;
}

bool GameApp::LoadFirstScene(gm::Scene& scene) {
    gm::Time::Reset();
    // A run's first level opens on the title, with the player's own keys.
    TitlePanel::showOnNextLoad = true;
    gm::Bindings::Load();
    // Made active before loading, so that whatever the load runs already finds this scene as the
    // active one.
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
    // A given frame count wins over the bot's own limits. Map 0 is a real target, so untilMap
    // counts from 0 up. A run with no limit gets 600 frames, which is 10 s of game time at 60
    // frames a second.
    const long frames = options_.frames > 0 ? options_.frames : botLimited ? LONG_MAX : kDefaultHeadlessFrames;
    gm::Scene scene(scenes::kLoading);
    if (!LoadFirstScene(scene)) return FailedStart(1);
    const RunTotals totals = RunFrames(scene, frames, FrameHooks{});
    return EndRun(scene, totals, "", true);
}

// Runs until the frame limit, a false from the poll hook, or the bot's finish; a maxFrames of 0 or
// less means no limit. The records are closed before it returns, ready for EndRun to report.
GameApp::RunTotals GameApp::RunFrames(gm::Scene& scene, long maxFrames, const FrameHooks& hooks) {
    using Clock = std::chrono::steady_clock;
    const float fixedDt = static_cast<float>(1.0 / options_.fps);
    RunTotals totals;
    double wallSim = 0;
    const auto start = Clock::now();
    auto last = start;
    StartBot();
    const long crashFrame = CrashFrame();
    std::string reportedScene;
    int reportedMap = INT_MIN;
    while (maxFrames <= 0 || totals.frames < maxFrames) {
        if (hooks.poll && !hooks.poll()) break;
        // The crash report's scene and map, formatted again only when either changes.
        if (gm::SceneManager::GetActiveSceneName() != reportedScene || GameManager::loadedMapIndex != reportedMap) {
            reportedScene = gm::SceneManager::GetActiveSceneName();
            reportedMap = GameManager::loadedMapIndex;
            gm::CrashReport::SetContext(reportedScene, reportedMap);
        }
        // totals.frames counts finished frames, so the one about to run is one more: a setting of
        // 1 faults before the first.
        if (crashFrame > 0 && totals.frames + 1 == crashFrame) CrashOnPurpose();
        // StepBot stands first in the condition so that the bot is still updated when the hooks
        // keep the loop going after it has finished.
        if (!StepBot(scene) && !hooks.outlastBot) break;
        const auto frameStart = Clock::now();
        // A measured step is held to 0.1 s: after a stall of 2 s the game moves on by 0.1 s and
        // the rest is dropped, not caught up, because last is set to this frame's start.
        const float dt = hooks.fixedStep ? fixedDt
                                         : std::clamp(std::chrono::duration<float>(frameStart - last).count(), 0.0f, 0.1f);
        last = frameStart;
        StepAdverts(scene, dt);
        // Only the frame limit marks a last frame; a run ended by the poll hook or the bot has
        // none marked.
        const bool lastFrame = maxFrames > 0 && totals.frames + 1 >= maxFrames;
        if (hooks.render) {
            scene.Tick(dt, [&] { hooks.render(lastFrame); });
        } else {
            scene.Tick(dt);
        }
        ++totals.frames;
        wallSim += dt;
        if (hooks.present) hooks.present(frameStart);
        WaitForBrowserFrame();
    }
    FinishBot();
    totals.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    // With a fixed step the time is worked out from the count, which avoids summing up the
    // rounding of the float step: 600 frames at 60 a second are 10 s.
    totals.simSeconds = hooks.fixedStep ? totals.frames / options_.fps : wallSim;
    return totals;
}

// The order matters: the flush comes first so that the report's uploaded and pending counts
// include it, and the bot, the watcher, the advert network and the uploader go only after the
// report has read them. A failed report or a false ok gives 1, even when the bot is also out of
// attempts.
int GameApp::EndRun(gm::Scene& scene, const RunTotals& totals, const std::string& figures, bool ok) {
    gm::Log::Infof("Ran {} frames ({:.2f} s of game time in {:.2f} s){}; scene {}", totals.frames, totals.simSeconds,
                   totals.wallSeconds, figures, scene.name());
    FlushAnalytics();
    const bool reportOk = WriteReport(totals.frames, totals.simSeconds, totals.wallSeconds);
    const bool outOfAttempts = BotOutOfAttempts();
    bot_.reset();
    levels_.reset();
    StopAdverts();
    gm::AnalyticsUploader::Uninstall();
    gm::MainThreadQueue::Clear();
    return !(reportOk && ok) ? 1 : outOfAttempts ? 3 : 0;
}

// Leaves a report with zero frames and the text in failure_, then hands the code back so that
// callers can return this call directly.
int GameApp::FailedStart(int exitCode) {
    WriteReport(0, 0, 0);
    StopAdverts();
    return exitCode;
}

// Returns true when no report was asked for, so that EndRun does not count it as a failure. It
// also runs after a failed start, so the records, the advert network, the uploader and AdsHelper
// may each be absent.
bool GameApp::WriteReport(long frames, double simSeconds, double wallSeconds) {
    if (options_.reportFile.empty()) return true;
    gm::Json report = gm::Json::object();
    // The error key is there only after a failure, so its presence tells a failed start from a
    // run.
    if (!failure_.empty()) report["error"] = failure_;
    report["version"] = GameVersion();
    report["frames"] = frames;
    report["simSeconds"] = simSeconds;
    report["wallSeconds"] = wallSeconds;
    report["scene"] = gm::SceneManager::GetActiveSceneName();
    report["map"] = GameManager::loadedMapIndex;
    if (frameTimes_)
        report["frameMs"] = {{"median", frameTimes_->median}, {"p95", frameTimes_->p95}, {"p99", frameTimes_->p99},
                             {"max", frameTimes_->max}, {"worstAfterStart", frameTimes_->worstAfterStart}};
    const BotRun* records = Records();
    // Without records this is an empty array, so readers find the key either way.
    report["levels"] = records ? records->ToJson() : gm::Json::array();
    gm::Json adverts = gm::Json::object();
    gm::SimulatedAdNetwork* network = gm::SimulatedAdNetwork::Installed();
    for (gm::AdKind kind : {gm::AdKind::Banner, gm::AdKind::Interstitial, gm::AdKind::Rewarded}) {
        // Without a network the counts are zeros, which keeps the report's shape the same.
        const auto s = network ? network->stats(kind) : gm::SimulatedAdNetwork::KindStats{};
        adverts[gm::AdKindKey(kind)] = {{"requests", s.requests}, {"loaded", s.loaded}, {"loadFails", s.loadFails},
                                        {"shown", s.shown}, {"showFails", s.showFails}, {"rewarded", s.rewarded},
                                        {"closedEarly", s.closedEarly}};
    }
    report["adverts"] = std::move(adverts);
    const auto& remote = FIRhelper::remoteConfigState();
    const AdsHelper* ads = AdsHelper::Instance();
    report["remoteConfig"] = {{"status", remote.status}, {"error", remote.error}, {"keys", remote.keys},
                              {"region", ads ? ads->chosenRegion() : std::string()}};
    gm::AnalyticsUploader* uploader = gm::AnalyticsUploader::Installed();
    report["analytics"] = {{"events", gm::AnalyticsSink::Default().EventsWritten()},
                           {"uploaded", uploader ? uploader->Uploaded() : 0},
                           {"pending", uploader ? uploader->Pending() : 0},
                           {"dropped", uploader ? uploader->Dropped() : 0}};
    report["peakRssMiB"] = static_cast<double>(PeakResidentKb()) / 1024.0;
    // Written beside and renamed: a failure leaves the report of the run before, never an empty one.
    std::string error;
    if (!gm::AtomicFile::Write(options_.reportFile, gm::JsonText(report, 2) + "\n", error, false)) {
        gm::Log::Errorf("Cannot write the run report {}: {}", options_.reportFile, error);
        return false;
    }
    return true;
}

} // namespace gunman
