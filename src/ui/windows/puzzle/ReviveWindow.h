#pragma once

#include <string_view>

#include "core/Event.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// Offers to go on with a lost level. It closes itself when the player gives up; after a revive its opener closes it.
class ReviveWindow final : public UIWindow {
public:
    /// The card opens by itself while the player may still be tapping the board. A button that spends something (the
    /// day's free revive, an ad or a ticket) takes a press only once the card has stood this long after its show, and
    /// looks not ready until then. Giving up keeps the hold of every card.
    static constexpr float SpendingButtonsAfterSeconds = 0.75f;
    /// A finger that came down this little before the card's show is still tapping the board: each press it makes
    /// during the wait starts the wait again, and while it is down the buttons stay shut. A player who had stopped
    /// before the card came waits once, however early they press.
    static constexpr float StillTappingSeconds = 1.0f;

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
    void OnShow() override;
    void Update() override;
    void OpenSpending(bool isOpen);
    void RefreshButtons();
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
    /// When the spending buttons open, on the unscaled clock.
    double _spendingOpensAt = 0;
    bool _isSpendingOpen = false;
};

}  // namespace qm
