#pragma once
// The HTTP client's worker thread: runs every transfer through one curl multi handle. The browser
// build has no threads: there the browser's fetch runs the transfers (HttpWorker.web.cpp) and reports
// on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/http/HttpSettings.h"

namespace gm {

class HttpWorker {
public:
    // Called on the worker thread once per request.
    using Finished = std::function<void(std::uint64_t id, HttpResponse response)>;

    explicit HttpWorker(Finished onFinished);
    // Joins the thread; transfers still running are abandoned without a report.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Add(std::uint64_t id, HttpRequest request, HttpSettings settings);

#ifdef __EMSCRIPTEN__
    struct Transfer;

private:
    // A transfer's one report: the browser's callbacks end here, then the fetch is closed.
    void Done(std::uint64_t id, HttpResponse response);

    Finished onFinished_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
#else

    // One request in flight (public so curl's write callback can fill it).
    struct Transfer {
        std::uint64_t id = 0;
        HttpRequest request; // owns the body curl sends from
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        char errorText[CURL_ERROR_SIZE] = {};  // curl's own account of a failure: host, port, file, errno
        std::size_t maxBody = 0;
        bool tooLarge = false;
        std::string statusLine;
        std::string location;  // of the last answer, where a redirect points
        ~Transfer();
    };

private:
    struct Job {
        std::uint64_t id;
        HttpRequest request;
        HttpSettings settings;
    };
    void Run();
    void Begin(Job job);
    void Finish(CURL* easy, CURLcode result);

    Finished onFinished_;
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<Job> inbox_;
    bool stopping_ = false;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_; // worker thread only
    std::thread thread_;
#endif
};

} // namespace gm
