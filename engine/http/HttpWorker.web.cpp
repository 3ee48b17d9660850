/*
 * Carries out HTTP requests through the browser's fetch, without a thread of its own. Add checks
 * the address, builds a Transfer holding all that the fetch points at, records it by id and starts
 * the fetch. The success, error and progress callbacks get their Transfer back from userData,
 * build a response and pass it to Done, which removes the entry, reports through onFinished_ and
 * closes the fetch. Done destroys the Transfer, so a callback must touch neither it nor the fetch
 * afterwards.
 */
#include "engine/http/internal/HttpWorker.h"

#include <emscripten/fetch.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace gm {

// One request in flight: what the browser's fetch reads from (method, headers, body) must outlive it.
struct HttpWorker::Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    std::vector<std::string> headerParts; // name, value, name, value, ...
    // Points into headerParts, which must not change once this is filled.
    std::vector<const char*> headerPointers;
    std::size_t maxBody = 0;
    HttpWorker* owner = nullptr;
    emscripten_fetch_t* fetch = nullptr;
};

namespace {

bool HasScheme(std::string_view url, std::string_view scheme) {
    return url.size() > scheme.size() && strncasecmp(url.data(), scheme.data(), scheme.size()) == 0;
}

bool IsHttpAddress(std::string_view url) { return HasScheme(url, "http://") || HasScheme(url, "https://"); }

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

// Retry-After in seconds, when the answer gives one as a number.
long RetryAfter(emscripten_fetch_t* fetch) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    // Headers above 64 KiB are not searched; the result is then 0, the same as for no usable
    // value.
    if (length == 0 || length > (64u << 10)) return 0;
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    // Built from the C string, so the view ends at the first zero byte and leaves out the unused
    // tail of the buffer.
    std::string_view all(headers.c_str());
    while (!all.empty()) {
        const std::size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        // The last line may lack a newline; the remainder then becomes empty and ends the loop.
        all = end == std::string_view::npos ? std::string_view{} : all.substr(end + 1);
        constexpr std::string_view kName = "retry-after:";
        if (line.size() > kName.size() && strncasecmp(line.data(), kName.data(), kName.size()) == 0) {
            const std::string value = Trimmed(line.substr(kName.size()));
            char* rest = nullptr;
            const long seconds = std::strtol(value.c_str(), &rest, 10);
            // The whole value must be a positive number: "120" gives 120, while a date or "12x" is
            // passed over. The cap is one year, 31536000 seconds, and a number too long for strtol
            // ends up there too.
            if (rest && *rest == '\0' && seconds > 0) return std::min(seconds, 365L * 24 * 3600);
        }
    }
    return 0;
}

} // namespace

HttpWorker::HttpWorker(Finished onFinished) : onFinished_(std::move(onFinished)) {}

HttpWorker::~HttpWorker() {
    // Closing a fetch still in flight cancels it; its callbacks never run afterwards.
    for (auto& [id, transfer] : transfers_) {
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
    }
    transfers_.clear();
}

void HttpWorker::Add(std::uint64_t id, HttpRequest request, HttpSettings settings) {
    // The refusal is reported before Add returns. allowFile is not consulted, so a file address is
    // refused here even when the request permits it.
    if (!IsHttpAddress(request.url)) {
        onFinished_(id, HttpResponse::Failure(fmt::format("http: {} is not an http:// or https:// address",
                                                          PrintablePrefix(request.url, 80))));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->owner = this;
    transfer->request = std::move(request);
    const std::size_t cap = settings.maxBodyBytes;
    // The smaller limit wins, and 0 in the request means it sets none: with a cap of 500, a
    // request for 200 gives 200, while 0 or 1000 gives 500.
    transfer->maxBody = transfer->request.maxBodyBytes > 0 ? std::min(transfer->request.maxBodyBytes, cap) : cap;
    for (const auto& header : transfer->request.headers) {
        // Only the first colon splits, so "X-Time: 10:30" becomes "X-Time" and "10:30". A header
        // without a colon is left out.
        const std::size_t colon = header.find(':');
        if (colon == std::string::npos) continue;
        transfer->headerParts.push_back(Trimmed(std::string_view(header).substr(0, colon)));
        transfer->headerParts.push_back(Trimmed(std::string_view(header).substr(colon + 1)));
    }
    // Taken only after headerParts is complete: a growing vector moves its strings, and short ones
    // keep their characters inside the string object, so earlier pointers would dangle.
    for (const auto& part : transfer->headerParts) transfer->headerPointers.push_back(part.c_str());
    // The fetch has no header count; the null marks the end of the list.
    transfer->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, transfer->request.method == HttpMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser gives no separate connect time-out: the whole request is bounded.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, settings.totalTimeoutMs));
    attr.requestHeaders = transfer->headerPointers.data();
    if (transfer->request.method == HttpMethod::Post) {
        attr.requestData = transfer->request.body.data();
        attr.requestDataSize = transfer->request.body.size();
    }
    // The callbacks are plain function pointers and cannot capture anything; this is their only
    // way back to the request and the worker.
    attr.userData = transfer.get();
    attr.onsuccess = [](emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        HttpResponse response;
        // Checked again on the complete body, so the cap does not depend on a progress event
        // having come first.
        if (fetch->numBytes > t->maxBody) {
            response = HttpResponse::Failure(fmt::format("http: the answer is larger than {} bytes", t->maxBody));
            response.status = fetch->status;
        } else {
            // The browser gives the code and its text but no raw status line, so one is put
            // together, such as "HTTP/1.1 200 OK". The version in it is fixed, not what the server
            // spoke.
            const std::string statusLine = fmt::format("HTTP/1.1 {} {}", fetch->status, fetch->statusText);
            response = HttpResponse::FromHttp(fetch->status, statusLine,
                                              std::string(fetch->data, static_cast<std::size_t>(fetch->numBytes)));
            response.retryAfterSeconds = RetryAfter(fetch);
        }
        t->owner->Done(t->id, std::move(response));
    };
    attr.onerror = [](emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        HttpResponse response;
        if (fetch->status == 0) {
            // A refused cross-origin answer, no network or a time-out: the page is told no more.
            response = HttpResponse::Failure(fmt::format("http: the browser could not fetch {} (offline, refused or "
                                                         "not allowed across origins)",
                                                         PrintablePrefix(t->request.url, 80)));
        } else {
            const std::string statusLine = fmt::format("HTTP/1.1 {} {}", fetch->status, fetch->statusText);
            // An error status such as 404 is still an answer, so its body is passed on. A body
            // past the cap is left out while the status is kept, and null data counts as empty.
            std::string body = fetch->numBytes <= t->maxBody
                                   ? std::string(fetch->data ? fetch->data : "", static_cast<std::size_t>(fetch->numBytes))
                                   : std::string();
            response = HttpResponse::FromHttp(fetch->status, statusLine, std::move(body));
        }
        t->owner->Done(t->id, std::move(response));
    };
    attr.onprogress = [](emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        // An announced or arriving length past the cap ends the transfer at once.
        if (fetch->totalBytes > t->maxBody || fetch->dataOffset + fetch->numBytes > t->maxBody) {
            // With a cap of 1000, an announced 5000 stops here on the first event. Without an
            // announced length, offset 900 plus 200 new bytes makes 1100 and stops as well.
            HttpResponse response =
                HttpResponse::Failure(fmt::format("http: the answer is larger than {} bytes", t->maxBody));
            response.status = fetch->status;
            t->owner->Done(t->id, std::move(response));
        }
    };
    Transfer* raw = transfer.get();
    // Recorded before the fetch starts, so that Done can find the entry whenever a callback comes.
    // The Transfer stays at the same address when its ownership moves, which keeps userData and
    // raw pointing at it.
    transfers_.emplace(id, std::move(transfer));
    raw->fetch = emscripten_fetch(&attr, raw->request.url.c_str());
}

// Taking the entry out first keeps the report single. Closing an unfinished fetch makes emscripten
// call onerror, which leads back here, finds no entry and returns; the local pointer keeps the
// Transfer alive for that callback.
void HttpWorker::Done(std::uint64_t id, HttpResponse response) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);
    onFinished_(id, std::move(response));
    // Closing inside its own callback is allowed; the fetch's memory goes with it.
    if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
}

} // namespace gm
