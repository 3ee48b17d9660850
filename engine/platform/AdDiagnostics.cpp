#include "engine/platform/AdDiagnostics.h"

namespace gm {
namespace {

AdDiagnostics::Provider& Facade() {
    static AdDiagnostics::Provider provider;
    return provider;
}

} // namespace

void AdDiagnostics::SetFacade(Provider provider) { Facade() = std::move(provider); }

std::vector<std::string> AdDiagnostics::FacadeLines() { return Facade() ? Facade()() : std::vector<std::string>{}; }

} // namespace gm
