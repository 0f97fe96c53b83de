#pragma once

#include <functional>
#include <string>

namespace qm {

/// A button, which has `Run`, or a number to edit, which has `Get` and `Set`.
struct DebugOption {
    std::string Category;
    std::string Name;
    std::function<void()> Run;
    std::function<int()> Get;
    std::function<void(int)> Set;
};

/// The developers' panel over the game. Only a development build can show it.
class IDebugPanel {
public:
    virtual ~IDebugPanel() = default;

    virtual void AddOption(DebugOption option) = 0;
    /// Off, it is hidden and its opening gesture does nothing.
    virtual void SetEnabled(bool isEnabled) = 0;
};

}  // namespace qm
