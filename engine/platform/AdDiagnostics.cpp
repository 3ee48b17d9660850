/*
 * Joins the state of the installed simulated network with the lines of one registered provider,
 * which is called anew for each request.
 */
#include "engine/platform/AdDiagnostics.h"

#include "engine/platform/SimulatedAdNetwork.h"

namespace gm {
namespace {

// Built on first use, so a provider can be registered even during static initialisation.
AdDiagnostics::Provider& Facade() {
    static AdDiagnostics::Provider provider;
    return provider;
}

} // namespace

void AdDiagnostics::SetFacade(Provider provider) { Facade() = std::move(provider); }

std::vector<std::string> AdDiagnostics::FacadeLines() { return Facade() ? Facade()() : std::vector<std::string>{}; }

std::vector<std::string> AdDiagnostics::Lines() {
    SimulatedAdNetwork* network = SimulatedAdNetwork::Installed();
    std::vector<std::string> lines = network ? network->Describe() : std::vector<std::string>{"no advert network"};
    for (std::string& line : FacadeLines()) lines.push_back(std::move(line));
    return lines;
}

} // namespace gm
