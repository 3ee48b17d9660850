/*
 * Appends each event as one line of JSON to a file that is opened at the first Send. Send builds
 * the text before taking the sink's mutex, then opens, writes and flushes under it; OpenLocked and
 * FailLocked expect that mutex to be held. The first failure sets failed_, which drops later
 * events until SetDefaultPath clears it. Default() has a mutex of its own, for creating the run's
 * sink.
 */
#include "engine/platform/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/PrivateFolder.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/DataDir.h"

namespace gm {
namespace {

constexpr const char* kFileName = "analytics.jsonl";

std::unique_ptr<AnalyticsSink>& DefaultSink() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}

std::mutex& DefaultMutex() {
    static std::mutex m;
    return m;
}

} // namespace

// The test reads the member path_, not the parameter, which has been moved from by then. It relies
// on path_ being declared before usesDataDir_.
AnalyticsSink::AnalyticsSink(std::string path) : path_(std::move(path)), usesDataDir_(path_.empty()) {}

AnalyticsSink::~AnalyticsSink() {
    if (file_) std::fclose(file_);
}

AnalyticsSink& AnalyticsSink::Default() {
    std::lock_guard lock(DefaultMutex());
    auto& sink = DefaultSink();
    if (!sink) sink = std::make_unique<AnalyticsSink>(std::string());
    return *sink;
}

void AnalyticsSink::SetDefaultPath(std::string path) {
    AnalyticsSink& sink = Default();
    std::lock_guard lock(sink.mutex_);
    if (sink.file_) std::fclose(sink.file_);
    sink.file_ = nullptr;
    // A new path gets a fresh try after a failure; the count of written events carries on.
    sink.failed_ = false;
    sink.usesDataDir_ = path.empty();
    sink.path_ = std::move(path);
}

// `change` runs under the sink's mutex, whether or not the path matches, so it must not send an
// event or call another method of this sink: the mutex is not recursive and the thread would block
// on itself. Paths are compared as text.
void AnalyticsSink::WithFileClosed(const std::string& path, const std::function<void()>& change) {
    AnalyticsSink& sink = Default();
    std::lock_guard lock(sink.mutex_);
    if (sink.file_ && sink.path_ == path) {
        std::fclose(sink.file_);
        sink.file_ = nullptr;
    }
    change();
}

std::string AnalyticsSink::Path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

std::string AnalyticsSink::FilePath() const {
    std::lock_guard lock(mutex_);
    return usesDataDir_ ? DataDir::Path() + "/" + kFileName : path_;
}

std::uint64_t AnalyticsSink::EventsWritten() const {
    std::lock_guard lock(mutex_);
    return written_;
}

bool AnalyticsSink::Failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

std::string AnalyticsSink::NowIso8601() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // strftime has no fraction of a second, so the milliseconds are added by hand. Both parts come
    // from the same `now`: 1700000013123 ms gives a fraction of .123.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", buf, ms);
}

void AnalyticsSink::FailLocked(const std::string& reason) {
    failed_ = true;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    Log::Errorf("analytics: cannot write {}: {}; events of this run are not saved", path_, reason);
}

bool AnalyticsSink::OpenLocked() {
    if (file_) return true;
    // A failure sticks, so later events cost neither another try nor another log line.
    if (failed_) return false;
    if (usesDataDir_) {
        std::string error;
        // Set before the folder is made, so that a failure is logged with the file's full name.
        path_ = DataDir::Path() + "/" + kFileName;
        if (!DataDir::Ensure(&error)) {
            FailLocked("the data folder cannot be made (" + error + ")");
            return false;
        }
    } else if (auto parent = std::filesystem::path(path_).parent_path(); !parent.empty()) {
        std::string error;
        PrivateFolder::Ensure(parent.string(), error);  // a folder that cannot be made fails the open below
    }
    // Appends only to a file of its own: a symbolic link put in its place would send the events (and
    // the ids in them) wherever it points.
    std::string error;
    const int fd = RegularFile::Open(path_, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, error);
    if (fd < 0) {
        FailLocked(errno == ELOOP ? std::string("it is a symbolic link, which is not followed") : error);
        return false;
    }
    // On success the stream owns the descriptor and fclose closes both; the descriptor is closed
    // by hand only when fdopen fails.
    file_ = ::fdopen(fd, "ab");
    if (!file_) {
        FailLocked(std::strerror(errno));
        ::close(fd);
        return false;
    }
    return true;
}

void AnalyticsSink::Send(std::string_view event, const nlohmann::ordered_json& params) {
    nlohmann::ordered_json line;
    line["time"] = NowIso8601();
    line["event"] = std::string(event);
    line["params"] = params.is_object() ? params : nlohmann::ordered_json::object();
    // Names and values are game text; a stray byte must not cost the event.
    std::string text = JsonText(line);
    text += '\n';

    std::lock_guard lock(mutex_);
    if (!OpenLocked()) return;
    // An event counts as written once the flush succeeds too, since fwrite alone may leave it in
    // the process's buffer.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        FailLocked(std::strerror(errno));
    else
        ++written_;
}

} // namespace gm
