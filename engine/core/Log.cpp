#include "engine/core/Log.h"

#include "engine/core/Printable.h"

#include <mutex>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace gm {
namespace {

struct LogState {
    std::mutex mutex;
    // Worker threads log too: listeners hear one line at a time. Recursive, since
    // a listener may itself log.
    std::recursive_mutex listenerMutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Trace: return spdlog::level::trace;
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger>& Console(LogState& s) {
    if (!s.console) {
        // Log lines go to stderr so that commands such as `prefs get` keep stdout for their answer.
        s.console = spdlog::stderr_color_mt("gunman");
        s.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        s.console->set_level(spdlog::level::trace);
    }
    return s.console;
}

} // namespace

void Log::Write(LogLevel level, std::string_view raw) {
    // Messages carry outside text (server answers, stored strings, file names): one line each, with
    // no byte that could move the cursor, retitle the terminal or forge a line of its own.
    const std::string escaped = Printable(raw);
    const std::string_view message = escaped;
    auto& s = State();
    std::vector<Listener> toCall;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.consoleLevel) Console(s)->log(ToSpd(level), "{}", message);
        for (auto& [id, fn] : s.listeners) toCall.push_back(fn);
    }
    if (toCall.empty()) return;
    std::lock_guard listenerLock(s.listenerMutex);
    for (auto& fn : toCall) fn(level, message);
}

std::optional<LogLevel> Log::LevelNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
        {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warn", LogLevel::Warning}, {"error", LogLevel::Error}};
    for (const auto& [n, level] : kNames)
        if (n == name) return level;
    return std::nullopt;
}

bool Log::OpenFile(const std::string& path, size_t maxBytes, size_t files, std::string& error) {
    auto& s = State();
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, files);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        sink->set_level(spdlog::level::trace);
        std::lock_guard lock(s.mutex);
        auto& console = Console(s);
        if (s.file) std::erase(console->sinks(), s.file);
        s.file = std::move(sink);
        console->sinks().push_back(s.file);
        // The last lines before a crash are in the file too.
        console->flush_on(spdlog::level::trace);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        error = e.what();
        return false;
    }
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.file) return;
    s.file->flush();
    std::erase(Console(s)->sinks(), s.file);
    s.file.reset();
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

LogLevel Log::ConsoleLevel() {
    std::lock_guard lock(State().mutex);
    return State().consoleLevel;
}

int Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

} // namespace gm
