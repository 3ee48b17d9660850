/*
 * Fetches a JSON document and turns it into a map of text values. Fetch sends the request,
 * FromResponse sorts the answer into throttled, failed or good, and ParseDocument reads the values
 * of a good one, whose text is then written to the cache file. A Result starts as a failure, so
 * the early returns only need to fill in the error.
 */
#include "engine/platform/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

#include "engine/core/BoundedJson.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Printable.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"

namespace gm {
namespace {

// The file a file:// address names ("file:///p", "file://localhost/p"; %XX decoded); false for others.
bool LocalPath(std::string_view url, std::string& path) {
    constexpr std::string_view kScheme = "file://";
    if (url.size() < kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return false;
    url.remove_prefix(kScheme.size());
    // Whatever stands before the first slash is dropped, so "localhost/p" becomes "/p". With no
    // slash the path ends up empty and the function returns false.
    url = url.substr(std::min(url.find('/'), url.size()));
    // The query is cut before decoding, so that an encoded %3F stays in the file name as a
    // question mark.
    url = url.substr(0, url.find_first_of("?#"));
    path.clear();
    for (std::size_t i = 0; i < url.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it is: "/100%" stays "/100%".
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            // "%41" reads as 65 and gives "A"; together with the loop's own step, the index then
            // passes all three characters.
            path += static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return !path.empty();
}

} // namespace

std::string RemoteConfig::UtcTime(long seconds) {
    const std::time_t when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + seconds;
    std::tm utc{};
    // gmtime_r fills the caller's struct, where gmtime would use one shared by all threads.
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

bool RemoteConfig::ParseDocument(std::string_view text, Values& out, std::string& error) {
    JsonLimits limits;
    limits.maxBytes = kMaxDocumentBytes;
    nlohmann::ordered_json doc;
    if (!ParseBoundedJson(text, limits, doc, error)) return false;
    if (!doc.is_object()) {
        error = std::string("the document is a JSON ") + doc.type_name() + ", not an object of values";
        return false;
    }
    // The values are gathered apart and moved out at the end, so a refused document leaves out as
    // it was.
    Values values;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_null()) continue;
        // A string is taken by its content, without the quotes its JSON text would have.
        values[key] = value.is_string() ? value.get<std::string>()
                                        : JsonText(value);
    }
    out = std::move(values);
    return true;
}

std::string RemoteConfig::CachePath() { return DataDir::File(DataKind::Cache, kCacheFileName); }

RemoteConfig::Result RemoteConfig::FromResponse(const HttpResponse& response) {
    Result result;
    // A 429 that names no waiting time is not throttling here; it falls through to the ok() check.
    if (response.status == 429 && response.retryAfterSeconds > 0) {
        result.status = Status::Throttled;
        result.throttledUntil = UtcTime(response.retryAfterSeconds);
        result.error = response.error;
        return result;
    }
    if (!response.ok()) {
        result.error = response.error.empty() ? "no answer" : response.error;
        return result;
    }
    // Parsing comes before the write, so a malformed document does not replace the last good copy.
    if (!ParseDocument(response.body, result.values, result.error)) return result;
    result.status = Status::Success;
    std::string error;
    // Read on the main thread, so the copy does not wait for the disk.
    if (!AtomicFile::Write(CachePath(), response.body, error, /*durable=*/false))
        Log::Warningf("remote configuration: the document could not be kept ({})", error);
    return result;
}

void RemoteConfig::Fetch(const std::string& url, std::function<void(Result)> done, HttpClient& client) {
    // The transfer would open a FIFO named by a file:// address and wait on it for ever.
    if (std::string path, why; LocalPath(url, path) && !RegularFile::CheckIfPresent(path, why)) {
        Result result;
        result.error = path + ": " + why;
        // The refusal is posted, not called directly, so done does not run inside Fetch.
        MainThreadQueue::Post([done = std::move(done), result = std::move(result)] { done(result); });
        return;
    }
    HttpRequest request = HttpRequest::Get(url);
    // The transfer has the same size limit as the parser, so a document too large to be read is
    // not collected first.
    request.maxBodyBytes = kMaxDocumentBytes;
    request.allowFile = true;
    request.headers.push_back("Accept: application/json");
    // The query may carry a key of the service; it stays out of the log.
    Log::Infof("remote configuration: fetching {}", PrintablePrefix(url.substr(0, url.find('?')), 200));
    client.Send(std::move(request), [done = std::move(done)](HttpResponse response) { done(FromResponse(response)); });
}

} // namespace gm
