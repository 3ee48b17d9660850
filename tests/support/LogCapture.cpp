/*
 * Gathers log messages through a listener that is registered as long as the object lives, and
 * answers questions about them by counting matches. The mutex is needed because messages may
 * arrive from other threads meanwhile.
 */
#include "support/LogCapture.h"

namespace gm::test {

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](LogLevel level, std::string_view message) {
        std::lock_guard lock(mutex_);
        // Copied, since the view need not outlive the call.
        lines_.emplace_back(level, std::string(message));
    });
}

// The listener holds this, so it must not outlast the object.
LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(std::string_view text) const { return CountContaining(text) > 0; }

bool LogCapture::HasLine(std::string_view line) const { return Count(line) > 0; }

int LogCapture::Count(std::string_view line) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& [level, l] : lines_) n += (l == line);
    return n;
}

int LogCapture::CountContaining(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& [level, l] : lines_) n += (l.find(text) != std::string::npos);
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace gm::test
