/*
 * Judges from the machine's network interfaces whether an address could be reached, without
 * contacting it. Reachable takes the host out of the URL, decides whether it is loopback and looks
 * for an interface to match, unless an override is set. The override is atomic, so it can be
 * changed while other threads ask.
 */
#include "engine/platform/NetworkReachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include <atomic>

namespace gm {
namespace {

// -1 asks the machine, 0 and 1 are a test's answer.
std::atomic<int> overridden{-1};

#ifdef __EMSCRIPTEN__
// The browser says whether it is online; the page's own server is always reachable.
bool InterfaceUp(bool loopback) { return loopback || EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) == 1; }
#else
bool InterfaceUp(bool loopback) {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return false;
    bool up = false;
    for (const ifaddrs* i = all; i && !up; i = i->ifa_next) {
        // An entry may have no address at all, and other families, such as link-layer ones, do not
        // count.
        if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6)) continue;
        const bool isLoopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
        // Loopback need only be up; other interfaces must also be running.
        up = isLoopback == loopback && (i->ifa_flags & IFF_UP) && (loopback || (i->ifa_flags & IFF_RUNNING));
    }
    freeifaddrs(all);
    return up;
}
#endif

} // namespace

// The result is a view into url and lives no longer than its text. From "user@[::1]:8080/x" after
// the scheme, the path goes first, then the user part, and the brackets give "::1".
std::string_view NetworkReachability::Host(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // Brackets are handled before the port is cut, because an IPv6 address has colons of its own.
    if (rest.starts_with('[')) {
        const size_t close = rest.find(']');
        return close == std::string_view::npos ? std::string_view{} : rest.substr(1, close - 1);
    }
    return rest.substr(0, rest.find(':'));
}

bool NetworkReachability::IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host.starts_with("127.") || host == "::1";
}

bool NetworkReachability::Reachable(std::string_view url) {
    if (const int answer = overridden.load(); answer >= 0) return answer == 1;
    // A URL without a host gives an empty one, which counts as not loopback.
    return InterfaceUp(IsLoopbackHost(Host(url)));
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
    overridden = reachable ? (*reachable ? 1 : 0) : -1;
}

} // namespace gm
