#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

enum class HttpMethod : std::int32_t { Get, Post };

// A get follows at most kMaxRedirects redirects, to http:// and https:// addresses only; a post
// follows none (its answer is the redirect, a failure).
struct HttpRequest {
    static constexpr long kMaxRedirects = 5;

    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;                 // raw bytes
    // The largest answer body held; 0 means the client's cap (http.maxBodyBytes), and a request
    // can only lower it. Beyond it the request fails.
    std::size_t maxBodyBytes = 0;
    // Addresses are http:// and https:// only; a local file:// document must be asked for.
    bool allowFile = false;

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url);
    // The text, escaped like a form field, as "application/x-www-form-urlencoded"; empty text sends
    // no body at all.
    static HttpRequest PostForm(std::string url, std::string_view text);
    static HttpRequest PostBytes(std::string url, std::string bytes, std::vector<std::string> headers);

    // Form escaping: letters, digits and "*-._" stay, a space becomes "+", every other byte %XX.
    static std::string FormEscape(std::string_view text);
};

} // namespace gm
