#pragma once

#include <string>
#include <string_view>

namespace qm {

/// The cat last selected in either tab of the owned-cat screen, so that switching tabs keeps it. Held in memory only,
/// and forgotten between boots.
class OwnedCatSelectionContext {
public:
    OwnedCatSelectionContext() = delete;

    static const std::string& SelectedCatInstanceId();
    static void Set(std::string_view catInstanceId);
    static void Clear() { Set({}); }
};

}  // namespace qm
