#pragma once

#include "engine/scene/Component.h"
#include "framework/core/BackActionManager.h"

namespace qm {

class Button;

/// The device's back key presses this button while its window is the one on top and takes input, as a phone's back
/// closes whatever is in front. Put on the close or back button of a window.
class BackKeyButton final : public Component, public IBackActionHandler {
public:
    int Priority() const override { return 0; }
    bool TryHandleBackAction(BackActionSource source) override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _backKey.Run(); }
    /// Whether a finger on its middle would press it.
    bool IsReachable() const;

    Handle<Button> _button;
    BackActionRegistration _backKey;
};

}  // namespace qm
