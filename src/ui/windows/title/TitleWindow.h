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
    // A window torn down with the game, unhidden, takes its cover with it.
    void Update() override;

    bool TakesPresses() const;
    Task<> HandleTitleClickedAsync();

    Handle<Label> _tapToStartText;
    /// The logo, under which the town's signposts fade.
    /// The town's names float over the logo otherwise.
    ScopeGuard _townNamesHidden;
    Tween _tapToStartTween;
    bool _isTransitioningToMain = false;
};

}  // namespace qm
