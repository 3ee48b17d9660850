#pragma once
#include <string>
#include <typeinfo>

namespace gm {
// The readable name of a type, without namespaces ("gm::BoxCollider" -> "BoxCollider").
std::string TypeName(const std::type_info& type);
std::string QualifiedTypeName(const std::type_info& type);
} // namespace gm
