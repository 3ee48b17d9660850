#pragma once
// Helpers for tests of the platform services: environment variables set for one test, a stand-in
// xdg-open that records what it was asked to open.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "support/PumpUntil.h"
#include "support/TempDir.h"

namespace gm::test {

// Sets (or, with nullopt, unsets) a variable; the old value comes back at the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& v) {
        if (v) {
            setenv(name_.c_str(), v->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> old_;
};

// An xdg-open first on PATH that appends each argument it gets, one a line, to a file.
class FakeXdgOpen {
public:
    FakeXdgOpen() : path_("PATH", dir_.Path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")) {
        const std::string script = dir_.File("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << Log() << "'; done\n";
        chmod(script.c_str(), 0755);
    }

    std::string Log() const { return dir_.File("opened.txt"); }

    std::vector<std::string> Opened() const {
        std::vector<std::string> lines;
        std::ifstream in(Log());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Waits until at least n arguments have been recorded.
    bool WaitForOpened(size_t n) const {
        return PumpUntil([&] { return Opened().size() >= n; });
    }

private:
    TempDir dir_;
    ScopedEnv path_;
};

} // namespace gm::test
