#pragma once
// The engine's logger. Game texts pass through unchanged: Log::Info("Wave: 1") prints exactly that
// message, so tests and players read the same lines the game writes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace gm {

enum class LogLevel { Trace, Debug, Info, Warning, Error };

class Log {
public:
    static void Trace(std::string_view message) { Write(LogLevel::Trace, message); }
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... A> static void Debugf(fmt::format_string<A...> f, A&&... a) { Debug(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are not printed nor written to the log file (they still reach listeners).
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
    // "trace", "debug", "info", "warn" or "error".
    static std::optional<LogLevel> LevelNamed(std::string_view name);

    // Lines are also written to `path`, which rotates at maxBytes into path.1 ... path.<files>. False
    // with `error` set when the file cannot be opened (the console still gets every line).
    static bool OpenFile(const std::string& path, size_t maxBytes, size_t files, std::string& error);
    static void CloseFile();

    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

} // namespace gm
