/*
 * Builds the response for the ways a request can end: no usable answer, an HTTP exchange, or a
 * transfer without statuses. The factories set the transferred flag and status that ok() judges
 * by, and FromHttp adds a readable error through StatusError. That text prefers the server's own
 * status line and falls back on the phrase table.
 */
#include "engine/http/HttpResponse.h"

#include <fmt/format.h>

namespace gm {
namespace {

std::string_view ReasonPhrase(long status) {
    switch (status) {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    // An empty result tells StatusError to leave the phrase out, so 599 reads "HTTP/1.1 599".
    default: return {};
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

} // namespace

// Leaves transferred false, so ok() is false even though status is 0, or if the caller fills in a
// 2xx status afterwards.
HttpResponse HttpResponse::Failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

HttpResponse HttpResponse::FromHttp(long status, std::string_view statusLine, std::string body) {
    HttpResponse response;
    response.transferred = true;
    response.status = status;
    response.body = std::move(body);
    // A 204 leaves the error empty; a 404 fills it.
    if (!response.ok()) response.error = StatusError(status, statusLine);
    return response;
}

HttpResponse HttpResponse::FromTransfer(long status, std::string body) {
    HttpResponse response;
    response.transferred = true;
    response.status = status;
    response.body = std::move(body);
    return response;
}

std::string HttpResponse::StatusError(long status, std::string_view statusLine) {
    // "HTTP/1.1 404 Not Found": version, code, then the optional reason phrase.
    std::string_view line = Trim(statusLine);
    // Used when no status line was kept: an empty line with status 404 gives "HTTP/1.1 404 Not
    // Found".
    std::string_view version = "HTTP/1.1";
    if (size_t space = line.find(' '); !line.empty()) {
        version = line.substr(0, space);
        // With no space in the line, the rest is empty and the whole line counts as the version.
        std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
        size_t codeEnd = rest.find(' ');
        // Text after the code means the server sent its own phrase, so its line is returned
        // unchanged. "HTTP/2 404" has none: version is "HTTP/2", codeEnd is npos, and the table
        // completes it to "HTTP/2 404 Not Found".
        if (codeEnd != std::string_view::npos && !Trim(rest.substr(codeEnd)).empty()) return std::string(line);
    }
    std::string_view phrase = ReasonPhrase(status);
    if (phrase.empty()) return fmt::format("{} {}", version, status);
    return fmt::format("{} {} {}", version, status, phrase);
}

} // namespace gm
