#pragma once
// The rendering tests draw on a virtual X server of their own (Mesa's software renderer), so they
// run the same on a desktop, in CI as root and on a machine with no display at all.
#include <string>
#include <sys/types.h>

namespace gm::test {

class XvfbDisplay {
public:
    // Starts Xvfb on a free display number and points DISPLAY at it; false with the reason.
    bool Start(std::string& error);
    void Stop();
    ~XvfbDisplay() { Stop(); }
    const std::string& display() const { return display_; }

    // The one server of the test program, started on first use (null when it could not start).
    static XvfbDisplay* Shared(std::string& error);

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace gm::test
