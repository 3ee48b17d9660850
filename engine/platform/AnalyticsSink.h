#pragma once
// Where analytics events go: one JSON object a line in analytics.jsonl, appended and flushed event by
// event so that a crash keeps everything sent before it:
//   {"time":"2026-12-22T19:32:13.123Z","event":"click_x2_money","params":{}}
// A file that cannot be opened or written is reported once; the game goes on without analytics.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace gm {

class AnalyticsSink {
public:
    // Appends to the file at path; the file is opened on the first event.
    explicit AnalyticsSink(std::string path);
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // The run's sink. Until a path is set it writes analytics.jsonl in the data folder, resolved at
    // the first event, so a --data-dir given at start-up is honoured.
    static AnalyticsSink& Default();
    // Points the run's sink at another file (closing the current one); empty returns to the default.
    static void SetDefaultPath(std::string path);

    void Send(std::string_view event, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());

    std::string Path() const;
    // The file the events go to, also before the first one (Path() is set at the first event).
    std::string FilePath() const;
    // Events written in this run.
    std::uint64_t EventsWritten() const;
    // True once the file failed to open or to take a write; later events are dropped.
    bool Failed() const;

    // Runs `change` with no event being written to the file at path, when the run's sink writes there;
    // the sink opens the file again at its next event (it may have been replaced meanwhile).
    static void WithFileClosed(const std::string& path, const std::function<void()>& change);

    // The event time as written: ISO 8601, UTC, milliseconds.
    static std::string NowIso8601();

private:
    bool OpenLocked();
    void FailLocked(const std::string& reason);

    mutable std::mutex mutex_;
    std::string path_;
    bool usesDataDir_ = false;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::uint64_t written_ = 0;
};

} // namespace gm
