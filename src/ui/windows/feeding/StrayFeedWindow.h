#pragma once

#include <cstdint>
#include <optional>

#include "core/Event.h"
#include "core/async/Task.h"
#include "data/savedata/HeldSave.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class UICatSpine;
class PlayerSaveData;
struct GemSpend;
struct StrayArrival;
struct StrayFeedSaveDomain;

/// The stray porch's screen: food goes out, a stray comes after the wait (or at once, for gems), and the player
/// adopts it with an ad, or with gems when there is none, or lets it go. It shows the pool's featured cat and its
/// chance. Times are those of the device's own UTC clock.
class StrayFeedWindow final : public UIWindow {
public:
    static constexpr float TimerRefreshIntervalSeconds = 1;
    static constexpr int AdoptGemPrice = 6;

    static std::int64_t GetNowEpochSeconds();

    /// Walks in the stray whose ad or ticket was spent for a walk-in that did not happen, as a quit, a start-over or a
    /// busy gate broke it off; false when there is none, or the town cannot take her yet.
    static bool TryBringInPaidStray();

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void Update() override;

    /// True when the wait was over and the station moved on.
    bool ProcessArrivalIfElapsed();
    void Refresh();
    void RefreshTimer(const PlayerSaveData& save);
    void RefreshAdoptButtons();
    void RefreshPickUpCatCell();
    void RefreshArrivedCat(const StrayFeedSaveDomain& stray);

    void OnPlaceFeedButtonClicked();
    void OnSkipTimeButtonClicked();
    void OnAdoptButtonClicked();
    void OnAdoptGemButtonClicked();
    void OnPickUpCatCellClicked();
    /// What pays for an adoption: an ad or the ticket that stands for one is spent before her walk-in and written into
    /// her porch's save, so that she is not paid for twice; the gems are taken as she joins, and can be given back.
    enum class Payment { Paid, Gems };
    Task<> HandleAdoptSucceededAsync(Payment paid);
    /// Her walk-in from the porch of `held`. She joins that save and her gems are taken in one frame, so that no
    /// write holds the one without the other; an arrival that fails gives back what it took, into that save only.
    static Task<> WalkInAsync(HeldSave held, Payment paid);
    /// `gems` is told how paid and free gems made up a payment in gems, so that a give-back returns each kind.
    static bool TakeGems(PlayerSaveData& save, GemSpend& gems);
    static void GiveBack(PlayerSaveData& save, const std::optional<GemSpend>& gems, const StrayArrival& arrival);
    /// The town did not take her: she stays at the porch, and the player hears why.
    static void KeepArrivedCat(PlayerSaveData& save);
    Task<> HandleReleaseAsync();
    static void RescheduleLocalNotifications();

    Handle<SceneObject> _idlePanel;
    Handle<SceneObject> _waitingPanel;
    Handle<SceneObject> _arrivedPanel;
    Handle<Button> _placeFeedButton;
    Handle<Label> _timerText;
    Handle<Label> _timerTitleText;
    Handle<Button> _skipTimeButton;
    Handle<Label> _skipTimeCostText;
    Handle<Button> _adoptButton;
    Handle<SceneObject> _adoptAdButtonObject;
    Handle<SceneObject> _adoptGemButtonObject;
    Handle<Button> _adoptGemButton;
    Handle<Label> _adoptGemCostText;
    Handle<Button> _releaseButton;
    Handle<Button> _pickUpCatCellButton;
    Handle<Label> _pickUpCatChanceText;
    Handle<Image> _pickUpCatImage;
    /// Stands in the portrait while the pool has no stray to feature.
    Handle<SceneObject> _pickUpCatUnknownObject;
    Handle<Button> _closeButton;
    /// The stray that has come, as it is, in place of the porch.
    Handle<UICatSpine> _arrivedCat;
    Handle<SceneObject> _porchImage;

    Subscription _playerDataChanges;
    float _timerRefreshElapsed = 0;
    bool _isActionRunning = false;
    bool _isAdoptAdOfferShown = false;
};

}  // namespace qm
