#pragma once

#include <string_view>

#include "core/Event.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// Offers to go on with a lost level. It closes itself when the player gives up; after a revive its opener closes it.
class ReviveWindow final : public UIWindow {
public:
    /// The card opens by itself while the player may still be tapping the board. Its buttons, those that spend
    /// something (the day's free revive, an ad or a ticket) and the one that gives the level up, take a press only once
    /// the card has stood this long after its show, and look not ready until then.
    static constexpr float ButtonsOpenAfterSeconds = 0.75f;
    /// A finger that came down this little before the card's show is still tapping the board: each press it makes
    /// during the wait starts the wait again, and while it is down the buttons stay shut. A player who had stopped
    /// before the card came waits once, however early they press.
    static constexpr float StillTappingSeconds = 1.0f;

    Event<> OnAddChanceClicked;
    Event<> OnRewardedAddChanceClicked;
    Event<> OnDoLaterClicked;

    /// Whether going on costs an ad.
    void SetUseRewardedReviveButton(bool useRewardedReviveButton);
    /// All three at once, as the opener allows; none takes a press before the card's wait is over.
    void SetButtonsInteractable(bool interactable);
    /// With a streak at stake, the first wish to give up only brings a warning.
    void SetWinStreakActive(bool isActive) { _isWinStreakActive = isActive; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void Update() override;
    void OpenButtons(bool isOpen);
    void RefreshButtons();
    /// Whether a press that has just lifted on one of the buttons counts.
    bool TakesPress(std::string_view what) const;
    void Spend(Event<>& clicked, std::string_view what);

    void ShowWinStreakWarning(bool isShown);
    void OnDoLaterButtonClicked();

    Handle<SceneObject> _defaultRoot;
    Handle<SceneObject> _winStreakRoot;
    Handle<Button> _addChanceButton;
    Handle<Button> _rewardedAddChanceButton;
    Handle<Button> _doLaterButton;

    bool _isWinStreakActive = false;
    /// As the opener allows.
    bool _areButtonsInteractable = true;
    bool _isFingerStillTapping = false;
    /// When the buttons open, on the unscaled clock.
    double _buttonsOpenAt = 0;
    bool _areButtonsOpen = false;
};

}  // namespace qm
