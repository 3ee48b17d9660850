/*
 * Sends the lines of the analytics file to a service in batches and remembers how far it got in a
 * cursor file. The cursor holds a byte offset and the sequence number of the line there;
 * scannedTo_ and pendingLines_ describe the complete lines found past it. Poll drives the normal
 * path: Scan counts new lines, Trim shortens the file, Send posts a batch, and Finish moves the
 * cursor when the answer is good. One batch is in flight at a time, because the offsets it carries
 * must still hold when its answer comes. Flush runs the same steps in a blocking loop.
 */
#include "engine/platform/AnalyticsUploader.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "engine/core/BoundedJson.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Printable.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AtomicFile.h"

namespace gm {
namespace {

std::unique_ptr<AnalyticsUploader>& InstalledUploader() {
    static std::unique_ptr<AnalyticsUploader> uploader;
    return uploader;
}

// One request body stays well inside what a service takes, however long the lines.
constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;
// A longer line is skipped with a warning. The body limit is tested before a line is read, so the
// bytes counted can pass it by less than one such line.
constexpr std::size_t kMaxLineBytes = std::size_t{64} << 10;

// A file that is missing or cannot be examined counts as empty.
std::uint64_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

} // namespace

// What one request covers. `lines` counts the unreadable ones too, since the cursor has to pass
// them; `events` counts those really put in the body.
struct AnalyticsUploader::Batch {
    std::uint64_t endOffset = 0;
    std::uint64_t lines = 0;
    std::uint64_t events = 0;
};

AnalyticsUploader::AnalyticsUploader(Options options, HttpClient& client)
    : options_(std::move(options)), client_(client), alive_(std::make_shared<AnalyticsUploader*>(this)) {
    // Scanning starts at the cursor, so lines sent by an earlier run are not counted as pending.
    cursor_ = ReadCursor(options_.cursorPath, options_.eventsPath);
    scannedTo_ = cursor_.offset;
}

// The callback of a request still in flight holds a weak reference to this pointer; it finds it
// gone or null and drops the answer.
AnalyticsUploader::~AnalyticsUploader() { *alive_ = nullptr; }

AnalyticsUploader* AnalyticsUploader::Installed() { return InstalledUploader().get(); }

AnalyticsUploader& AnalyticsUploader::Install(Options options) {
    InstalledUploader() = std::make_unique<AnalyticsUploader>(std::move(options));
    return *InstalledUploader();
}

void AnalyticsUploader::Uninstall() { InstalledUploader().reset(); }

// Returns a zero cursor when the file is missing or does not parse, so the events are sent again
// rather than lost.
AnalyticsUploader::Cursor AnalyticsUploader::ReadCursor(const std::string& path, const std::string& eventsPath) {
    Cursor cursor;
    std::string text, error;
    if (!ReadBoundedFile(path, 4096, text, error)) return cursor;  // none yet: from the start
    nlohmann::ordered_json doc;
    // Accepts whole numbers from zero up; -1, 2.5 or "7" fails, so the get calls below read the
    // type they ask for.
    auto place = [](const nlohmann::ordered_json& j) {
        return j.is_object() && j.value("offset", nlohmann::ordered_json()).is_number_unsigned() &&
               j.value("seq", nlohmann::ordered_json()).is_number_unsigned();
    };
    if (!ParseBoundedJson(text, JsonLimits{}, doc, error) || !place(doc)) {
        Log::Warningf("analytics: the upload cursor {} does not read ({}); the upload starts again from the first event",
                      path, error.empty() ? "not an offset and a sequence number" : error);
        return cursor;
    }
    // Say a trim wrote offset 0, seq 141 for file B, with "before" as offset 900, seq 40 for file
    // A, and the run ended before B took A's place. The events file is still A, so reading goes on
    // at 900 with number 40.
    const nlohmann::ordered_json* at = &doc;
    // Written for a shortened file that did not replace the old one: the old one's place stands.
    if (const auto before = doc.find("before"); !eventsPath.empty() && before != doc.end() && place(*before) &&
                                                doc.value("file", std::uint64_t{0}) != AtomicFile::FileId(eventsPath) &&
                                                before->value("file", std::uint64_t{0}) == AtomicFile::FileId(eventsPath))
        at = &*before;
    cursor.offset = (*at)["offset"].get<std::uint64_t>();
    cursor.seq = (*at)["seq"].get<std::uint64_t>();
    return cursor;
}

// Writes no "before", so the first upload finished after a trim also drops the fallback to the old
// file.
bool AnalyticsUploader::WriteCursor(const Cursor& cursor, std::string& error) const {
    nlohmann::ordered_json doc;
    doc["offset"] = cursor.offset;
    doc["seq"] = cursor.seq;
    doc["file"] = AtomicFile::FileId(options_.eventsPath);
    return AtomicFile::Write(options_.cursorPath, doc.dump() + "\n", error);
}

// Counts newlines from scannedTo_ up to the size seen at the start. scannedTo_ moves just past a
// newline and no further, so a line still being written is read again next time: from 100, with a
// newline at 149 and 20 bytes after it, it stops at 150.
void AnalyticsUploader::Scan() {
    const std::uint64_t size = FileSize(options_.eventsPath);
    if (size < cursor_.offset) {
        // The file was replaced or cut: what it holds now has not been sent. The numbers go on, so
        // a service keeps every new event.
        Log::Warningf("analytics: {} is shorter than what was sent; its events are sent from the start",
                      options_.eventsPath);
        cursor_.offset = 0;
        scannedTo_ = 0;
        // The lines counted so far belonged to the old content; the scan below counts again from
        // byte 0.
        pendingLines_ = 0;
    }
    if (size <= scannedTo_) return;
    std::ifstream in(options_.eventsPath, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(scannedTo_));
    char buffer[16384];
    std::uint64_t at = scannedTo_;
    while (at < size && in) {
        in.read(buffer, static_cast<std::streamsize>(std::min<std::uint64_t>(sizeof buffer, size - at)));
        const std::streamsize n = in.gcount();
        if (n <= 0) break;
        for (std::streamsize i = 0; i < n; ++i)
            if (buffer[i] == '\n') {
                ++pendingLines_;
                scannedTo_ = at + static_cast<std::uint64_t>(i) + 1;
            }
        at += static_cast<std::uint64_t>(n);
    }
}

std::uint64_t AnalyticsUploader::Pending() {
    Scan();
    return pendingLines_;
}

void AnalyticsUploader::Poll(double now) {
    // Trim would shift the offsets that the batch in flight has noted, so nothing moves until
    // Finish has run.
    if (inFlight_) return;
    // With nowhere to send, the file is still scanned and trimmed, which keeps the waiting events
    // under their cap.
    if (options_.url.empty()) {
        Scan();
        Trim();
        return;
    }
    // The first poll starts the clock, so the wait is measured from there and not from the initial
    // value of lastTry_.
    if (!lastTrySet_) {
        lastTry_ = now;
        lastTrySet_ = true;
    }
    // After a failure the service gets its breath, however many events wait.
    if (lastFailed_ && now - lastTry_ < options_.sendAfterSeconds) return;
    Scan();
    Trim();
    if (pendingLines_ == 0) return;
    // Either limit is enough. With 20 events and 30 seconds, five events wait until 30 seconds
    // after the last try, while a twentieth goes at the next poll.
    if (pendingLines_ >= options_.sendAfterEvents || now - lastTry_ >= options_.sendAfterSeconds) Send(now);
}

// Expects a Scan before it: the loop stops at scannedTo_, which keeps an unfinished last line out
// of the batch.
void AnalyticsUploader::Send(double now) {
    lastTry_ = now;
    std::ifstream in(options_.eventsPath, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(cursor_.offset));
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    Batch batch;
    batch.endOffset = cursor_.offset;
    std::size_t bytes = 0;
    std::string line;
    while (batch.events < options_.maxBatch && batch.endOffset < scannedTo_ && bytes < kMaxBodyBytes &&
           std::getline(in, line)) {
        // Numbers follow lines, not sent events. From 40, with the second of three lines
        // unreadable, 40 and 42 are sent and 41 stays a gap, so an event has the same number on
        // each try.
        const std::uint64_t seq = cursor_.seq + batch.lines;
        // getline drops the newline, hence the one extra byte.
        batch.endOffset += line.size() + 1;
        ++batch.lines;
        nlohmann::ordered_json event;
        std::string error;
        JsonLimits limits;
        limits.maxBytes = kMaxLineBytes;
        if (!ParseBoundedJson(line, limits, event, error) || !event.is_object()) {
            Log::Warningf("analytics: event {} does not read and is not sent ({}): {}", seq,
                          error.empty() ? "not an object" : error, PrintablePrefix(line, 60));
            continue;
        }
        event["seq"] = seq;
        bytes += line.size();
        events.push_back(std::move(event));
        ++batch.events;
    }
    if (batch.lines == 0) return;
    // Not one line was readable. There is nothing to post, but the cursor must still pass them, or
    // the next Send would meet the same lines again.
    if (batch.events == 0) {
        Finish(batch, true, "");
        return;
    }
    nlohmann::ordered_json body;
    body["gameid"] = options_.gameid;
    body["deviceid"] = options_.deviceid;
    body["events"] = std::move(events);
    HttpRequest request = HttpRequest::PostBytes(
        options_.url, JsonText(body),
        {"Content-Type: application/json"});
    // Set before the call, so that an answer delivered inside it would still leave the flag
    // cleared.
    inFlight_ = true;
    std::weak_ptr<AnalyticsUploader*> alive = alive_;
    client_.Send(std::move(request), [alive, batch](HttpResponse response) {
        const auto self = alive.lock();
        if (!self || !*self) return;
        (*self)->Finish(batch, response.ok() && response.status != 0, response.error);
    });
}

// A failure leaves the cursor where it was, so the same events go again under the same numbers;
// lastFailed_ then makes Poll wait and Flush give up.
void AnalyticsUploader::Finish(const Batch& batch, bool ok, const std::string& error) {
    inFlight_ = false;
    lastFailed_ = !ok;
    if (!ok) {
        Log::Warningf("analytics: upload failed ({}); {} events wait for the next try", error.empty() ? "no answer" : error,
                      pendingLines_);
        return;
    }
    cursor_.offset = batch.endOffset;
    cursor_.seq += batch.lines;
    // Capped at what is pending, because an unsigned count below zero would wrap to a huge one.
    pendingLines_ -= std::min(pendingLines_, batch.lines);
    uploaded_ += batch.events;
    std::string writeError;
    // Without the cursor on disk the next run sends these again; their numbers let the service see it.
    if (!WriteCursor(cursor_, writeError)) Log::Errorf("analytics: the upload cursor cannot be written ({})", writeError);
}

// Rewrites the events file without its sent part and, past the cap, without the oldest unsent
// events. It needs a fresh Scan and no batch in flight. The offsets in memory change only after
// the new file is in place, so a failure leaves them matching the old one.
void AnalyticsUploader::Trim() {
    // Past the cap it drops a tenth more than it must, so that the file is not written again at
    // every new event.
    const std::uint64_t keep = options_.maxPendingEvents - options_.maxPendingEvents / 10;
    // With a cap of 1000, `keep` is 900: at 1000 pending nothing is dropped, at 1001 the oldest
    // 101 go and 900 stay.
    const std::uint64_t over = pendingLines_ > options_.maxPendingEvents ? pendingLines_ - keep : 0;
    if (trimFailed_ || (cursor_.offset < options_.trimSentBytes && over == 0)) return;
    // The first event kept: past those sent and the oldest unsent ones over the cap.
    std::uint64_t cut = cursor_.offset;
    std::ifstream in(options_.eventsPath, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(cut));
    for (std::uint64_t skipped = 0; skipped < over && in; ++skipped) {
        // gcount includes the newline, so `cut` lands on the first byte of a line.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        cut += static_cast<std::uint64_t>(in.gcount());
    }
    in.close();
    // The kept events start at byte 0 of the new file but hold on to their numbers: seq 40 with
    // 101 dropped becomes 141.
    const Cursor kept{0, cursor_.seq + over};
    bool done = false;
    std::string error;
    // The sink stays shut and locked from reading the tail to replacing the file; an event
    // appended in between would be lost with the old one.
    AnalyticsSink::WithFileClosed(options_.eventsPath, [&] {
        std::ifstream events(options_.eventsPath, std::ios::binary);
        events.seekg(static_cast<std::streamoff>(cut));
        // Reads to the end of the file, past scannedTo_, so events added since the scan are
        // carried over and the next Scan counts them.
        const std::string tail((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
        events.close();
        nlohmann::ordered_json doc;
        doc["offset"] = kept.offset;
        doc["seq"] = kept.seq;
        doc["before"] = {{"offset", cursor_.offset}, {"seq", cursor_.seq}, {"file", AtomicFile::FileId(options_.eventsPath)}};
        // The cursor for the shortened file goes first; until the file replaces the old one, the
        // cursor's "before" still names the old one's place.
        done = AtomicFile::Write(options_.eventsPath, tail, error, [&](std::uint64_t newFile) {
            doc["file"] = newFile;
            return AtomicFile::Write(options_.cursorPath, doc.dump() + "\n", error);
        });
    });
    if (!done) {
        // Stops Poll from trying the whole rewrite again each time it is called.
        trimFailed_ = true;
        Log::Errorf("analytics: {} cannot be shortened ({}); it is left as it is for this run", options_.eventsPath, error);
        return;
    }
    std::string what;
    if (cursor_.offset > 0) what = fmt::format("{} bytes of events already sent", cursor_.offset);
    if (over > 0)
        what += fmt::format("{}{} unsent events, the oldest past the {} kept", what.empty() ? "" : " and ", over, keep);
    Log::Infof("analytics: {} shortened by {}", options_.eventsPath, what);
    // Moves the scan position into the new file: 5000 scanned with a cut at 3000 becomes 2000.
    scannedTo_ -= std::min(scannedTo_, cut);
    pendingLines_ -= over;
    dropped_ += over;
    cursor_ = kept;
}

// Blocks until the file is sent, a try fails or the limit passes. It drains the main thread's
// queue itself, since the caller's loop stands still meanwhile. The deadline is checked after
// Send, so even a limit of zero can start a batch, and one left in flight may still finish later.
bool AnalyticsUploader::Flush(std::chrono::milliseconds limit) {
    if (options_.url.empty()) return true;  // nowhere to send: the events wait in the file
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MainThreadQueue::Drain();
        // A failure left by an earlier Poll ends the flush as well, before any new try. Otherwise
        // batches follow one another: 250 events with a batch size of 100 take three rounds.
        if (!inFlight_) {
            // A service that just refused gets no second try in the same breath.
            if (lastFailed_) return false;
            Scan();
            if (pendingLines_ == 0) return true;
            // Passes the old time back in, because Flush is not given the clock that Poll runs on.
            Send(lastTry_);
        }
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace gm
