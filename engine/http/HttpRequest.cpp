/*
 * Builds requests for the common cases and escapes form text. Post is the base of PostForm and
 * PostBytes, which add the headers and body that the worker later sends as they stand.
 */
#include "engine/http/HttpRequest.h"

namespace gm {

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::Post(std::string url) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, std::string_view text) {
    HttpRequest request = Post(std::move(url));
    // Empty text leaves headers and body empty, so the post goes out without a Content-Type.
    if (!text.empty()) {
        request.headers = {"Content-Type: application/x-www-form-urlencoded"};
        request.body = FormEscape(text);
    }
    return request;
}

HttpRequest HttpRequest::PostBytes(std::string url, std::string bytes, std::vector<std::string> headers) {
    HttpRequest request = Post(std::move(url));
    request.headers = std::move(headers);
    request.body = std::move(bytes);
    return request;
}

std::string HttpRequest::FormEscape(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case: each byte becomes three characters, so the string never regrows.
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Unsigned, so bytes from 0x80 up give valid indexes into hex below. "a b&" becomes
        // "a+b%26": '&' is 0x26, high half 2, low half 6.
        auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' || b == '-' ||
            b == '.' || b == '_') {
            out += c;
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

} // namespace gm
