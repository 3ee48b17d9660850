#pragma once
// Whether the machine can reach a service at all, as a phone tells whether it has a network: a
// loopback address needs the loopback interface up, any other address an interface that is up,
// running and has an address. It says nothing of whether the service answers.
#include <optional>
#include <string_view>

namespace gm {

class NetworkReachability {
public:
    static bool Reachable(std::string_view url);
    // Tests play a machine without a network (false) or with one (true); nullopt asks the machine.
    static void SetOverride(std::optional<bool> reachable);

    // The host of an http:// or https:// address, without brackets or port ("" when there is none).
    static std::string_view Host(std::string_view url);
    static bool IsLoopbackHost(std::string_view host);
};

} // namespace gm
