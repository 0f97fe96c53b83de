/*
 * Turns the compiler's type names into readable ones.
 */
#include "core/TypeName.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace qm {

std::string FullTypeName(std::type_index type) {
    // The demangler allocates the name with malloc, hence `free`; on failure it gives null and the
    // raw name is used.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

std::string TypeName(std::type_index type) {
    std::string name = FullTypeName(type);
    for (const std::string_view prefix : {"(anonymous namespace)::", "qm::"}) {
        // Also strips inside template arguments: `qm::Task<qm::Random>` becomes `Task<Random>`.
        // Other namespaces, such as `std::`, stay.
        for (size_t at = name.find(prefix); at != name.npos; at = name.find(prefix)) name.erase(at, prefix.size());
    }
    return name;
}

}  // namespace qm
