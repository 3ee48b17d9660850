#pragma once
// What the debug overlay shows of adverts: the facade's counters and its networks' states, from
// whoever registered as the facade. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace gm {

class AdDiagnostics {
public:
    using Provider = std::function<std::vector<std::string>()>;
    static void SetFacade(Provider provider);
    // Empty when no facade is registered.
    static std::vector<std::string> FacadeLines();
    // The network's state, then the facade's lines.
    static std::vector<std::string> Lines();
};

} // namespace gm
