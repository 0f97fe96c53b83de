#pragma once

#include "core/Event.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// Offers to go on with a lost level. It closes itself when the player gives up; after a revive its opener closes it.
class ReviveWindow final : public UIWindow {
public:
    Event<> OnAddChanceClicked;
    Event<> OnRewardedAddChanceClicked;
    Event<> OnDoLaterClicked;

    /// Whether going on costs an ad.
    void SetUseRewardedReviveButton(bool useRewardedReviveButton);
    void SetButtonsInteractable(bool interactable);
    /// With a streak at stake, the first wish to give up only brings a warning.
    void SetWinStreakActive(bool isActive) { _isWinStreakActive = isActive; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override { ShowWinStreakWarning(false); }

    void ShowWinStreakWarning(bool isShown);
    void OnDoLaterButtonClicked();

    Handle<SceneObject> _defaultRoot;
    Handle<SceneObject> _winStreakRoot;
    Handle<Button> _addChanceButton;
    Handle<Button> _rewardedAddChanceButton;
    Handle<Button> _doLaterButton;

    bool _isWinStreakActive = false;
};

}  // namespace qm
