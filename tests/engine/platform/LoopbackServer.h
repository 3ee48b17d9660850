#pragma once
// A real HTTP server on 127.0.0.1 for the tests of the services that talk to one. Routes are set on
// `server` before Start; Stop and Start again bring it back on the same port.
#include <chrono>
#include <thread>

#include <httplib.h>

namespace gm::test {

class LoopbackServer {
public:
    // One request a connection: a kept-alive one would hold Stop for its whole time-out.
    LoopbackServer() { server.set_keep_alive_max_count(1); }
    ~LoopbackServer() { Stop(); }

    // On a free port the first time, on the same port after a Stop. False when it could not bind.
    bool Start() {
        if (port_ == 0) {
            port_ = server.bind_to_any_port("127.0.0.1");
            if (port_ <= 0) return false;
        } else {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!server.bind_to_port("127.0.0.1", port_)) {
                if (std::chrono::steady_clock::now() > deadline) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() before the loop runs would be lost and leave listen blocked for ever.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }

    void Stop() {
        if (!thread_.joinable()) return;
        server.stop();
        thread_.join();
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::Server server;

private:
    std::thread thread_;
    int port_ = 0;
};

} // namespace gm::test
