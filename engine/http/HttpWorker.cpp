/*
 * Carries out HTTP, HTTPS and, on request, file transfers on one background thread, many at a
 * time, through a curl multi handle. Add queues a job and wakes the thread; Run takes the queue,
 * Begin turns each job into a curl handle, and Finish turns curl's result into a response for
 * onFinished_. The inbox and the stop flag are shared under the mutex, while the transfer table
 * belongs to the worker and is touched by the destructor only after the join. No lock is held
 * while onFinished_ runs, so it may call Add.
 */
#include "engine/http/internal/HttpWorker.h"

#include <strings.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace gm {
namespace {

// Holds the answer up to its cap; past it the transfer stops (curl sees a short write).
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpWorker::Transfer*>(user);
    const size_t n = size * count;
    // The whole chunk is refused, not trimmed: with a cap of 100 and 90 bytes held, 10 more are
    // kept and 16 more end the transfer. The flag tells Finish why, since curl itself only reports
    // a write error.
    if (transfer->body.size() + n > transfer->maxBody) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, n);
    return n;
}

// Keeps the last status line (an interim "100 Continue" comes before the real one) and where the
// last answer redirects to.
size_t KeepStatusLine(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpWorker::Transfer*>(user);
    // curl hands over one header line at a time without a terminating zero, so the length has to
    // bound every read.
    std::string_view line(data, size * count);
    constexpr std::string_view kLocation = "location:";
    // Each answer in a redirect chain opens with its own status line. Clearing the location here
    // keeps one answer's target from being taken for the next one's.
    if (line.starts_with("HTTP/")) {
        transfer->statusLine = line;
        transfer->location.clear();
    } else if (line.size() > kLocation.size() && strncasecmp(line.data(), kLocation.data(), kLocation.size()) == 0) {
        line.remove_prefix(kLocation.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
        transfer->location = line;
    }
    return size * count;
}

bool HasHeader(const std::vector<std::string>& headers, std::string_view name) {
    for (const auto& h : headers) {
        // The colon must follow the name directly: "Content-Type: text/plain" matches at index 12,
        // "Content-Type-X: 1" has a dash there and does not.
        if (h.size() > name.size() && h[name.size()] == ':' && strncasecmp(h.data(), name.data(), name.size()) == 0)
            return true;
    }
    return false;
}

} // namespace

HttpWorker::Transfer::~Transfer() {
    // The handle refers to the header list, so it goes before the list. It must already have left
    // the multi handle by now.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
}

HttpWorker::HttpWorker(Finished onFinished) : onFinished_(std::move(onFinished)) {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) {
        Log::Error("http: could not create the transfer handle; every request will fail");
        return;
    }
    // Started only once multi_ exists, because Run uses it without checking.
    thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    {
        // Run tests the flag at the top of each round, and the wake-up below cuts short a poll
        // that may last a second. Jobs still in the inbox are dropped unreported.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (!multi_) return;
    curl_multi_wakeup(multi_);
    thread_.join();
    // After the join this thread alone uses the handles, so no lock is needed. Each leaves the
    // multi handle before clear() destroys it, and the multi handle goes last.
    for (auto& [easy, transfer] : transfers_) curl_multi_remove_handle(multi_, easy);
    transfers_.clear();
    curl_multi_cleanup(multi_);
}

void HttpWorker::Add(std::uint64_t id, HttpRequest request, HttpSettings settings) {
    // There is no worker thread in this case, so the failure is reported on the caller's thread
    // before Add returns.
    if (!multi_) {
        onFinished_(id, HttpResponse::Failure("http: could not start the request"));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(Job{id, std::move(request), settings});
    }
    // A wake-up sent while the worker is not polling is not lost: its next poll returns at once.
    curl_multi_wakeup(multi_);
}

void HttpWorker::Run() {
    std::vector<Job> jobs;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            // Swapping keeps the lock short, so callers of Add never wait for curl.
            jobs.swap(inbox_);
        }
        for (auto& job : jobs) Begin(std::move(job));
        jobs.clear();

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            // Finish removes the handle, which invalidates msg; both values are read from it
            // before the call.
            if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
        }
        // Wakes early for new work or shutdown, and for curl's own time-outs.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

void HttpWorker::Begin(Job job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = job.id;
    // Moved in before any option is set: curl keeps plain pointers to the post body and the error
    // buffer, so both must live in the transfer, whose heap address does not change when the table
    // takes it over.
    transfer->request = std::move(job.request);
    transfer->easy = curl_easy_init();
    CURL* easy = transfer->easy;
    if (!easy) {
        onFinished_(job.id, HttpResponse::Failure("http: could not start the request"));
        return;
    }
    const HttpRequest& request = transfer->request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.settings.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.settings.totalTimeoutMs);
    const std::size_t cap = job.settings.maxBodyBytes;
    // A request can lower the cap but not raise it: with a cap of 500, a request for 200 gets 200,
    // one for 1000 gets 500, and 0 means 500.
    transfer->maxBody = request.maxBodyBytes > 0 ? std::min(request.maxBodyBytes, cap) : cap;
    // An announced length past the cap fails at once; an unannounced one is cut while it arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBody));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, request.allowFile ? "http,https,file" : "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A fetch follows a service's redirects, a few and never to a local file. A post is not
    // followed: curl would turn it into a get and the body would be lost on the way.
    if (request.method == HttpMethod::Get) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpRequest::kMaxRedirects);
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, KeepStatusLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    for (const auto& header : request.headers) transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes; without it curl would measure the
        // body as a C string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        // curl would label every post as a form; only the request's own headers say what the body is.
        if (!HasHeader(request.headers, "Content-Type"))
            transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
    }
    // Set after the last append, since the first one creates the list and changes the pointer.
    // curl does not copy the list, so the transfer keeps it.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // On failure the handle is in neither the multi handle nor the table, and the local pointer
    // frees it on return.
    if (CURLMcode code = curl_multi_add_handle(multi_, easy); code != CURLM_OK) {
        onFinished_(job.id, HttpResponse::Failure(curl_multi_strerror(code)));
        return;
    }
    transfers_.emplace(easy, std::move(transfer));
}

void HttpWorker::Finish(CURL* easy, CURLcode result) {
    auto it = transfers_.find(easy);
    curl_multi_remove_handle(multi_, easy);
    if (it == transfers_.end()) return;
    // Out of the table but alive until the function ends: the code below still reads the handle,
    // the error text and the body.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers_.erase(it);

    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse response;
    // Tested first because a body cut off by AppendBody arrives as a write error, which the
    // general branch would report in curl's words. The second condition is curl refusing an
    // announced length.
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response = HttpResponse::Failure(fmt::format("http: the answer is larger than {} bytes", transfer->maxBody));
        response.status = status;
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
        const std::string& to = transfer->location;
        response = HttpResponse::Failure(
            !to.empty() ? fmt::format("http: a redirect to {} was refused: it is not an http:// or https:// address",
                                      PrintablePrefix(to, 80))
                        : fmt::format("http: {} is not an http:// or https:// address",
                                      PrintablePrefix(transfer->request.url, 80)));
    } else if (result != CURLE_OK) {
        // "Failed to connect to 127.0.0.1 port 9 after 0 ms: Connection refused" says more than
        // "Couldn't connect to server".
        const std::string_view detail = transfer->errorText;
        response = HttpResponse::Failure(detail.empty() ? std::string(curl_easy_strerror(result))
                                                        : PrintablePrefix(detail, CURL_ERROR_SIZE));
        response.status = status;
    } else {
        const char* scheme = nullptr;
        curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
        bool http = scheme && (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0);
        response = http ? HttpResponse::FromHttp(status, transfer->statusLine, std::move(transfer->body))
                        : HttpResponse::FromTransfer(status, std::move(transfer->body));
        curl_off_t retryAfter = 0;
        // Capped at one year, 31536000 seconds, before the cast, as long has only 32 bits on some
        // platforms.
        if (http && curl_easy_getinfo(easy, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
            response.retryAfterSeconds = static_cast<long>(std::min<curl_off_t>(retryAfter, 365L * 24 * 3600));
    }
    onFinished_(transfer->id, std::move(response));
}

} // namespace gm
