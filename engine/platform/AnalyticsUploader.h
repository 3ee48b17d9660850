#pragma once
// Sends analytics.jsonl to the analytics service: POST {"gameid", "deviceid", "events": [...]} with at
// most 100 events a request, once 20 new events are waiting or 10 s after the last try, one request
// at a time. Each event carries its sequence number ("seq", its place in the file's history), so a
// service can drop one it already has. A 2xx moves a cursor kept beside the file (written in one
// step); a failure keeps everything for the next try or the next run. Main thread only.
//
// It also keeps the file small, with or without a service to send to: the events sent are cut from
// its front once they take trimSentBytes, and past maxPendingEvents unsent ones the oldest are dropped
// (counted) down to nine tenths of it. The shortened file and the cursor replace the old ones so that a crash at any point
// leaves a cursor that matches the file beside it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/http/HttpClient.h"

namespace gm {

class AnalyticsUploader {
public:
    struct Options {
        std::string url;  // none: nothing is sent, the file is only kept small
        std::string eventsPath;  // analytics.jsonl
        std::string cursorPath;  // where the upload stands
        int gameid = 0;
        std::string deviceid;
        std::size_t maxBatch = 100;
        std::size_t sendAfterEvents = 20;
        double sendAfterSeconds = 10;
        std::uint64_t trimSentBytes = 64 * 1024;
        std::uint64_t maxPendingEvents = 2000;
    };

    // What the cursor file holds: the bytes of the events file already sent and the next event's
    // sequence number.
    struct Cursor {
        std::uint64_t offset = 0;
        std::uint64_t seq = 0;
    };

    explicit AnalyticsUploader(Options options, HttpClient& client = HttpClient::Default());
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // The run's uploader, when the settings name an analytics service.
    static AnalyticsUploader* Installed();
    static AnalyticsUploader& Install(Options options);
    static void Uninstall();

    // Once a frame, with the run's clock in seconds: starts a request when one is due.
    void Poll(double now);
    // At the end of a run: sends what waits, batch after batch, draining the main-thread queue for
    // at most `limit` of wall time. True when nothing is left.
    bool Flush(std::chrono::milliseconds limit);

    bool InFlight() const { return inFlight_; }
    // Events sent and acknowledged in this run, those in the file still waiting, and the unsent ones
    // dropped in this run for the cap.
    std::uint64_t Uploaded() const { return uploaded_; }
    std::uint64_t Pending();
    std::uint64_t Dropped() const { return dropped_; }
    Cursor cursor() const { return cursor_; }

    // The cursor at path as it stands for the events file beside it (a cursor written for a shortened
    // file that never replaced the old one gives the old file's place).
    static Cursor ReadCursor(const std::string& path, const std::string& eventsPath = "");

private:
    struct Batch;
    // Counts the complete lines appended since the last look.
    void Scan();
    void Send(double now);
    void Finish(const Batch& batch, bool ok, const std::string& error);
    // Cuts what was sent, and the unsent events past the cap, from the front of the file.
    void Trim();
    bool WriteCursor(const Cursor& cursor, std::string& error) const;

    Options options_;
    HttpClient& client_;
    Cursor cursor_;
    std::uint64_t scannedTo_ = 0;
    std::uint64_t pendingLines_ = 0;
    std::uint64_t uploaded_ = 0;
    std::uint64_t dropped_ = 0;
    bool inFlight_ = false;
    bool lastFailed_ = false;
    bool trimFailed_ = false;
    double lastTry_ = 0;
    bool lastTrySet_ = false;
    // Answers that arrive after the uploader is gone find this expired.
    std::shared_ptr<AnalyticsUploader*> alive_;
};

} // namespace gm
