#pragma once

#include <optional>
#include <string_view>

#include "core/Event.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;

/// Offers to go on with a lost level. It closes itself when the player gives up; after a revive its opener closes it.
class ReviveWindow final : public UIWindow {
public:
    /// The card opens by itself while the player may still be tapping the board. A button that spends something (the
    /// day's free revive, an ad or a ticket) takes a press only once the card has stood this long after its show with
    /// no finger on the screen: a finger still tapping holds it shut. Giving up keeps the hold of every card.
    static constexpr float SpendingButtonsAfterSeconds = 0.75f;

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
    void OnPostShow() override { _spendingOpensIn = SpendingButtonsAfterSeconds; }
    void Update() override;
    /// Whether the spending buttons may act on the press now ending.
    bool MaySpend() const { return _isSpendingOpen; }
    void Spend(Event<>& clicked, std::string_view what);

    void ShowWinStreakWarning(bool isShown);
    void OnDoLaterButtonClicked();

    Handle<SceneObject> _defaultRoot;
    Handle<SceneObject> _winStreakRoot;
    Handle<Button> _addChanceButton;
    Handle<Button> _rewardedAddChanceButton;
    Handle<Button> _doLaterButton;

    bool _isWinStreakActive = false;
    std::optional<float> _spendingOpensIn;
    bool _isSpendingOpen = false;
};

}  // namespace qm
