#pragma once

#include <vector>

#include "core/Handle.h"
#include "platform/DebugPanel.h"

namespace qm {

class SceneObject;

/// Opens on three quick taps in the screen's top left corner. Off screen the taps do nothing, so that random play
/// cannot stumble on it.
class DesktopDebugPanel final : public IDebugPanel {
public:
    static DesktopDebugPanel& Current();

    void AddOption(DebugOption option) override { _options.push_back(std::move(option)); }
    void SetEnabled(bool isEnabled) override;

    const std::vector<DebugOption>& Options() const { return _options; }
    void Open();
    void Close();
    void WatchForGesture();

private:
    std::vector<DebugOption> _options;
    Handle<SceneObject> _view;
    bool _isEnabled = true;
    int _tapCount = 0;
    double _lastTapTime = 0;
};

}  // namespace qm
