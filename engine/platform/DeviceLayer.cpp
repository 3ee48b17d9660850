/*
 * Answers the game's questions about the device and opens store pages in the browser. Ids are
 * settled against the preference store on the main thread, while the asynchronous requests pass
 * through the worker and come back as posts on MainThreadQueue. Opening a store page goes through
 * a chain of checks, first the package name, then the URL, then the run's switch, before anything
 * is started. The mutex guards that switch and the app-open settings.
 */
#include "engine/platform/DeviceLayer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/LoggedId.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Uuid.h"
#include "engine/prefs/PlayerPrefs.h"

#ifndef __EMSCRIPTEN__
// POSIX leaves it to the program to declare environ; it is handed to the spawned process below.
extern char** environ;
#endif

namespace gm {
namespace {

constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr size_t kMaxUrl = 2048;

// Main thread: the kept id, or `fresh` stored as the id when none (or an unreadable one) is kept.
std::string KeptId(const char* key, const std::string& fresh) {
    std::string kept = PlayerPrefs::GetString(key, "");
    if (Uuid::IsValid(kept)) return kept;
    // An empty string means nothing was kept yet, which is the normal first run and gets no
    // warning.
    if (!kept.empty()) Log::Warningf("mysdk: saved {} \"{}\" is not an id; a new one is made", key, LoggedId(kept));
    PlayerPrefs::SetString(key, fresh);
    return fresh;
}

// Plain ASCII ranges, so the answer does not change with the C locale as isalpha's can.
bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '_'; }

} // namespace

DeviceLayer::DeviceLayer() = default;

// worker_ is the last member and so is destroyed first, while the mutex and settings still exist.
DeviceLayer::~DeviceLayer() = default;

DeviceLayer& DeviceLayer::Current() {
    // The queue's own statics must outlive the layer's worker, which posts into it until it stops.
    static const bool queueFirst [[maybe_unused]] = (MainThreadQueue::Pending(), true);
    static DeviceLayer layer;
    return layer;
}

void DeviceLayer::Enqueue(std::function<void()> job) { worker_.Run(std::move(job)); }

std::string DeviceLayer::LanguageCode() const { return Locale::FromEnvironment().language; }

// A new UUID is made on each call, but it is stored only when no valid one is kept.
std::string DeviceLayer::DeviceId() { return KeptId(kDeviceIdKey, Uuid::NewV4()); }

void DeviceLayer::RequestCountryCode(TextCallback onCountry) {
    // The environment is read here: getenv on a worker would race the main thread's setenv.
    std::string country = Locale::FromEnvironment().country;
    Enqueue([country = std::move(country), cb = std::move(onCountry)]() mutable {
        MainThreadQueue::Post([country = std::move(country), cb = std::move(cb)] {
            // Calling an empty std::function throws, so a request without a callback is simply
            // dropped here.
            if (cb) cb(country);
        });
    });
}

void DeviceLayer::RequestAdvertisingId(TextCallback onId) {
    Enqueue([cb = std::move(onId)]() mutable {
        std::string fresh = Uuid::NewV4();
        // The store is the main thread's; the id is settled there, so two requests agree.
        MainThreadQueue::Post([fresh = std::move(fresh), cb = std::move(cb)] {
            // Two requests in a row may bring fresh ids A and B: the first post stores A, the
            // second finds A kept and drops B.
            std::string id = KeptId(kAdvertisingIdKey, fresh);
            if (cb) cb(id);
        });
    });
}

bool DeviceLayer::IsValidPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    // The bound is <= so that a trailing dot is caught: "a.b." has size 4, the last start is 4,
    // and the empty part there fails. For "com.example.game" the starts are 0, 4 and 12, then 17
    // ends the loop with three parts.
    while (start <= name.size()) {
        size_t end = name.find('.', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || !IsIdentStart(part[0])) return false;
        for (char c : part)
            if (!IsIdentChar(c)) return false;
        ++parts;
        start = end + 1;
    }
    return parts >= 2;
}

// Nothing is escaped here. A name that passed IsValidPackageName holds only letters, digits,
// underscores and dots, which need no escaping in a query.
std::string DeviceLayer::StorePageUrl(std::string_view packageName) {
    return std::string(kStorePage) + std::string(packageName);
}

bool DeviceLayer::OpenStorePage(std::string_view packageName) {
    if (packageName.empty()) {
        Log::Warning("mysdk: no package name is set; there is no store page to open");
        return false;
    }
    if (!IsValidPackageName(packageName)) {
        Log::Warningf("mysdk: package name \"{}\" is not a package name; no store page is opened", packageName);
        return false;
    }
    return OpenUrl(StorePageUrl(packageName));
}

bool DeviceLayer::IsOpenableUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The scheme is matched in lower case only. The fixed prefix also means that the argument
    // given to xdg-open cannot begin with a dash and be taken for an option.
    if (url.size() <= scheme.size() || url.size() > kMaxUrl || url.substr(0, scheme.size()) != scheme) return false;
    if (url[scheme.size()] == '/') return false;  // no host
    // Read as unsigned, bytes from 0x80 up are not negative and pass; control characters, the
    // space and DEL do not.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool DeviceLayer::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warningf("mysdk: refused to open \"{}\": only https addresses are opened", url);
        return false;
    }
    if (!ExternalOpenAllowed()) {
        Log::Infof("mysdk: not opening {} (opening pages is off in this run)", url);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The page opens the store in a new tab, cut off from this one.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    Log::Infof("mysdk: opening {}", url);
    return true;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets an empty standard input, so it cannot read from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char program[] = "xdg-open";
    std::string arg = url;
    // The argument vector takes pointers to writable characters, hence the array and the string
    // copy.
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp looks the program up in PATH and returns the error number itself instead of
    // setting errno.
    const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Errorf("mysdk: cannot open {}: xdg-open: {}", url, std::strerror(rc));
        return false;
    }
    Log::Infof("mysdk: opening {}", url);
    // The browser may keep xdg-open running; reap it off the main thread and report a failure there.
    std::thread([pid, url] {
        int status = 0;
        if (waitpid(pid, &status, 0) < 0) return;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // An exit with code 3 is reported as 3; a process ended by a signal has no exit code
            // and is reported as -1.
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            MainThreadQueue::Post([url, code] { Log::Warningf("mysdk: xdg-open {} ended with status {}", url, code); });
        }
    }).detach();
    return true;
#endif
}

void DeviceLayer::SetExternalOpenAllowed(bool allowed) {
    std::lock_guard lock(mutex_);
    externalOpenAllowed_ = allowed;
}

bool DeviceLayer::ExternalOpenAllowed() const {
    std::lock_guard lock(mutex_);
    return externalOpenAllowed_;
}

// The lock ends before the log line, which reads the caller's config and not the shared copy.
void DeviceLayer::ConfigAppOpenAd(const AppOpenAdConfig& config) {
    {
        std::lock_guard lock(mutex_);
        appOpenAd_ = config;
    }
    Log::Infof("device: app-open advert type={}, showat={}, firstopen={}, deltime={}", config.type, config.showAt,
               config.showAtFirstOpen, config.deltaTime);
}

DeviceLayer::AppOpenAdConfig DeviceLayer::AppOpenAd() const {
    std::lock_guard lock(mutex_);
    return appOpenAd_;
}

} // namespace gm
