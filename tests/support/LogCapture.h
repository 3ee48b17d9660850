#pragma once
// Records every line the engine's logger writes while it lives, from any thread, so a test can check
// the game's log texts.
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace gm::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;  // some line contains text
    bool HasLine(std::string_view line) const;   // some line equals line
    int Count(std::string_view line) const;      // lines equal to line
    int CountContaining(std::string_view text) const;
    // The lines so far; read it once the threads that log have finished.
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
    void Clear();

private:
    mutable std::mutex mutex_;
    int id_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

} // namespace gm::test
