#pragma once

#include <functional>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// A page of explanation whose items pop in one by one; it can be closed once they are all in. Each feature has a
/// template of its own for it, made from "Kit/Guide".
class GuideWindow final : public UIWindow {
public:
    /// Runs after the player has closed it. Each show forgets it, so set it after the push.
    void SetClosedCallbackOnce(std::function<void()> callback) { _closedCallbackOnce = std::move(callback); }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;

    Task<> CloseAsync();

    Handle<Button> _closeButton;
    Handle<SceneObject> _sequenceContainer;
    Seconds _itemDuration = 0.35f;
    Seconds _itemInterval = 0.12f;
    Easing _itemEase = Easing::OutBack;

    Tween _sequence;
    bool _isClosing = false;
    std::function<void()> _closedCallbackOnce;
};

}  // namespace qm
