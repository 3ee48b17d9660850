#pragma once
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace gm {

struct HttpResponse {
    long status = 0;        // 0 when no HTTP answer arrived (and for file://)
    std::string body;
    std::string error;      // curl's message, or the status line of an HTTP error
    bool transferred = false; // the transport finished without error
    // Seconds the server asked the client to wait (Retry-After, as seconds or as a date); 0 when absent.
    long retryAfterSeconds = 0;

    bool ok() const { return transferred && (status == 0 || (status >= 200 && status < 300)); }

    static HttpResponse Failure(std::string error);
    // The failure of a request to a service with no address: the normal state of an offline run.
    static constexpr std::string_view kOffline = "offline: no address configured";
    // The level to log a failed request at: an offline run's failures are expected, so only debug.
    static LogLevel FailureLevel(std::string_view error) { return error == kOffline ? LogLevel::Debug : LogLevel::Warning; }
    // A finished HTTP exchange; a status outside 2xx becomes an error that reads like its status line.
    static HttpResponse FromHttp(long status, std::string_view statusLine, std::string body);
    // A finished transfer of a scheme without HTTP statuses (file://).
    static HttpResponse FromTransfer(long status, std::string body);

    // The status line as the server sent it, with a standard reason phrase when it sent none.
    static std::string StatusError(long status, std::string_view statusLine);
};

} // namespace gm
