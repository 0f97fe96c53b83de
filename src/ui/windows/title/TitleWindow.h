#pragma once

#include "core/ScopeGuard.h"
#include "engine/tween/Tween.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Label;

/// The logo over the living town. A press anywhere leads on to the first lesson or to the main window.
class TitleWindow final : public UIWindow {
private:
    void Bind(Fields& fields) override;
    void OnShow() override;
    void OnHide() override;
    void Update() override;

    bool TakesPresses() const;
    Task<> HandleTitleClickedAsync();

    Handle<Label> _tapToStartText;
    Tween _tapToStartTween;
    /// The town's names and bubbles would stand over the logo.
    ScopeGuard _worldCanvasHidden;
    bool _isTransitioningToMain = false;
};

}  // namespace qm
