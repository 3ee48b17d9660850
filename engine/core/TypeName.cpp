/*
 * Turns compiler type names into readable ones, falling back to the raw name when demangling
 * fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace gm {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(type.name());
}

std::string TypeName(const std::type_info& type) {
    std::string q = QualifiedTypeName(type);
    // Strip template arguments' namespaces only at the outer level: keep it simple.
    size_t lt = q.find('<');
    // The search stops before '<' so that "gm::Ref<gm::Scene>" gives "Ref<gm::Scene>" and not
    // "Scene>".
    std::string head = lt == std::string::npos ? q : q.substr(0, lt);
    size_t colon = head.rfind("::");
    if (colon != std::string::npos) return q.substr(colon + 2);
    return q;
}

} // namespace gm
