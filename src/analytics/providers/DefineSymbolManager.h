#pragma once

#include <span>
#include <string_view>

namespace qm {

/// Where a build tool would switch a provider's compile-time symbols. A running game has none to switch.
struct DefineSymbolManager {
    static void Ensure(std::span<const std::string_view>) {}
    static void Remove(std::span<const std::string_view>) {}
    static bool Contains(std::string_view) { return false; }
};

}  // namespace qm
