#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gm::test {

// What a handler of the loopback server sees of a request.
struct ServedRequest {
    std::string method;
    std::string target;                        // path and query exactly as sent
    std::string path;                          // without the query
    std::string body;
    std::multimap<std::string, std::string> headers;  // names as sent
    std::vector<std::string> matches;          // the route's regular expression: [0] whole, then groups

    bool HasHeader(const std::string& name) const;
    std::string Header(const std::string& name) const;  // "" when absent (names compared without case)
    std::string Param(const std::string& key) const;    // a query parameter, decoded; "" when absent
};

// What it answers.
struct ServedReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::multimap<std::string, std::string> headers;
    // Set to send the body in chunks with no length announced: each call gives the next chunk, an
    // empty one ends the body. Called until then or until the peer hangs up.
    std::function<std::string()> chunks;

    void Set(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
};

// A form or query text decoded ("a+b%21" is "a b!").
std::string FormDecoded(const std::string& text);

using ServedHandler = std::function<void(const ServedRequest&, ServedReply&)>;

// A real HTTP server on 127.0.0.1 and a free port, serving on a thread of its own. Add the routes
// first (a route is a regular expression the whole path must match), then Start(). It stops, and its
// thread ends, when the object goes. Handlers run on the server's threads.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Get(const std::string& route, ServedHandler handler);
    void Post(const std::string& route, ServedHandler handler);

    // Binds and starts serving: on a free port the first time, on the same port after a Stop (a
    // service that goes away and comes back). False if the port could not be bound or it was not
    // serving by the deadline.
    [[nodiscard]] bool Start(std::chrono::milliseconds deadline = std::chrono::seconds(5));
    void Stop();

    int Port() const;
    // "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path = "/") const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace gm::test
