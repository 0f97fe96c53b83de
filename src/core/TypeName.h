#pragma once

#include <string>
#include <typeindex>

namespace qm {

/// A type's name with its namespace.
std::string FullTypeName(std::type_index type);
/// A type's name without namespaces, for logs and lookups.
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace qm
