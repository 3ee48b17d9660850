#pragma once
// The engine's own tally of analytics events by name, kept for the run (the run report and tests
// read it). Safe to call from any thread.
#include <map>
#include <string>
#include <string_view>

namespace gm {

class EventCounter {
public:
    static void Add(std::string_view name);
    static int Count(std::string_view name);
    static std::map<std::string, int, std::less<>> All();
    static void Reset();
};

} // namespace gm
