#pragma once
// The remote configuration service: one GET of a JSON object of key -> value from an http://,
// https:// or file:// address. The transfer runs on the HTTP worker; the answer is read on the main
// thread, where the completion runs. A good document is also kept in the data folder
// (remote_config.json) so that what the game last received can be looked at; nothing reads it back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/http/HttpClient.h"

namespace gm {

class RemoteConfig {
public:
    static constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 20;
    static constexpr const char* kCacheFileName = "remote_config.json";

    // Each value as text: a string as it is, a number or bool as its JSON text, an object or list as
    // compact JSON; a null is left out.
    using Values = std::map<std::string, std::string, std::less<>>;

    enum class Status : std::int32_t { Success, Failure, Throttled };

    struct Result {
        Status status = Status::Failure;
        Values values;
        // Why a fetch failed, one line.
        std::string error;
        // Throttled: when the service will answer again (ISO 8601, UTC).
        std::string throttledUntil;
    };

    // Reads a document; false with `error` set when it is not a JSON object within the limits.
    static bool ParseDocument(std::string_view text, Values& out, std::string& error);

    // Starts the fetch and returns at once; done runs on the main thread at a later queue drain.
    static void Fetch(const std::string& url, std::function<void(Result)> done,
                      HttpClient& client = HttpClient::Default());

    // Turns an answer into a result, keeping a good document in the data folder.
    static Result FromResponse(const HttpResponse& response);

    static std::string CachePath();
    // Now plus `seconds`, as the service's times are written: ISO 8601, UTC, whole seconds.
    static std::string UtcTime(long seconds = 0);
};

} // namespace gm
