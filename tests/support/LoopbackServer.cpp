/*
 * Runs cpp-httplib behind types of its own, so that test code sees only ServedRequest and
 * ServedReply. Routes are wrapped as they are added; Start binds the port and hands the accept
 * loop to a thread, and Stop ends that loop and joins it. The port is kept between the two, which
 * lets a server come back at the same address.
 */
#include "support/LoopbackServer.h"

// The one place the tests compile cpp-httplib: its header is large, and OpenSSL's (which it pulls in)
// declares names the game's own headers use.
#include <httplib.h>

#include <atomic>
#include <strings.h>
#include <thread>

namespace gm::test {

bool ServedRequest::HasHeader(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return true;
    return false;
}

std::string ServedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return {};
}

std::string ServedRequest::Param(const std::string& key) const {
    httplib::Params params;
    const auto q = target.find('?');
    if (q != std::string::npos) httplib::detail::parse_query_text(target.substr(q + 1), params);
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

// The true turns "+" into a space besides decoding the % escapes.
std::string FormDecoded(const std::string& text) { return httplib::detail::decode_url(text, true); }

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    // True once the accept loop has returned, not while it is serving; Stop waits for it.
    std::atomic<bool> served{false};
    int port = 0;

    // Turns a ServedHandler into the library's kind: copies the request into plain types, calls
    // the handler, then carries its reply over.
    httplib::Server::Handler Wrap(ServedHandler handler) {
        return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            ServedRequest in;
            in.method = req.method;
            in.target = req.target;
            in.path = req.path;
            in.body = req.body;
            in.headers.insert(req.headers.begin(), req.headers.end());
            for (const auto& m : req.matches) in.matches.push_back(m.str());
            ServedReply out;
            handler(in, out);
            res.status = out.status;
            for (const auto& [name, value] : out.headers) res.set_header(name.c_str(), value);
            if (out.chunks) {
                // The library calls this provider after the handler has returned, so the lambda
                // must own the chunk function.
                res.set_chunked_content_provider(out.contentType, [chunks = std::move(out.chunks)](size_t, httplib::DataSink& sink) {
                    const std::string chunk = chunks();
                    if (chunk.empty()) {
                        sink.done();
                        return true;
                    }
                    // A failed write returns false, which ends the sending when the peer has gone.
                    return sink.write(chunk.data(), chunk.size());
                });
            } else {
                res.set_content(out.body, out.contentType.c_str());
            }
        };
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    // The game's HTTP client is shared and outlives a test's server: a connection it kept alive would
    // hold up stopping.
    impl_->server.set_keep_alive_max_count(1);
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Get(const std::string& route, ServedHandler handler) {
    impl_->server.Get(route, impl_->Wrap(std::move(handler)));
}

void LoopbackServer::Post(const std::string& route, ServedHandler handler) {
    impl_->server.Post(route, impl_->Wrap(std::move(handler)));
}

bool LoopbackServer::Start(std::chrono::milliseconds deadline) {
    Impl& s = *impl_;
    const auto until = std::chrono::steady_clock::now() + deadline;
    if (s.port == 0) {
        s.port = s.server.bind_to_any_port("127.0.0.1");
        if (s.port <= 0) return false;
    } else {
        // After a Stop the old port may not be free at once, so the bind is tried every 10 ms
        // until the deadline.
        while (!s.server.bind_to_port("127.0.0.1", s.port)) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Cleared before the thread starts: a true left from the last run would make Stop skip its
    // requests and wait in join for a loop nobody ended.
    s.served = false;
    s.thread = std::thread([&s] {
        s.server.listen_after_bind();
        s.served = true;
    });
    while (!s.server.is_running()) {
        // The thread may still be running after this false; Stop or the destructor ends it.
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void LoopbackServer::Stop() {
    Impl& s = *impl_;
    // Makes Stop harmless before a Start and when called twice, as by a test and then the
    // destructor.
    if (!s.thread.joinable()) return;
    // A stop asked before the accept loop runs is lost: ask until the loop has ended.
    while (!s.served) {
        s.server.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    s.thread.join();
}

int LoopbackServer::Port() const { return impl_->port; }

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

} // namespace gm::test
