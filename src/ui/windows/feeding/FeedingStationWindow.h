#pragma once

#include <vector>

#include "core/Event.h"
#include "core/async/Task.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class ConfirmWindow;
class FeedCell;
class FeedingStationSlotCell;
class PlayerSaveData;
class TutorialArrowIndicator;
struct FeedData;

/// The feeding station's screen: feed goes from the store into the bowls, comes back out, and bowls two and three
/// open for gems. Its shortcuts lead to the shop's feed, to the farm where a crop grows, and to the stray porch. It
/// keeps nothing of its own: every change of the save draws it again.
class FeedingStationWindow final : public UIWindow {
public:
    static constexpr Seconds ToastDurationSeconds = 2;
    static constexpr Seconds FarmFocusHoldSeconds = 0.5;

    /// Every feed of the table, by its sort order.
    static std::vector<const FeedData*> CollectSortedFeeds();
    static int ResolveSlotUnlockGemPrice(int slotIndex);
    /// The feeding's notices, here and at the stray porch: the text of a term, shown for a moment over the town.
    /// `about` is the card that it speaks of, if any: the notice goes with it.
    static void ShowToast(std::string_view term, ObjectRef about = {});

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;

    void Refresh();
    void RefreshSlotCells(const PlayerSaveData& save);
    void RefreshFeedCells(const PlayerSaveData& save);
    void RefreshTutorialArrows();

    void HandleFeedCellClicked(int feedIndex);
    void HandleSlotCellClicked(int slotIndex);
    Task<> OpenShortcutConfirmAsync(int feedIndex);
    Task<> OpenWithdrawConfirmAsync(int slotIndex);
    Task<> OpenUnlockConfirmAsync();
    Task<> FocusFarmFeedAsync(int feedIndex);
    Task<> FollowShopShortcutAsync();
    Task<> WithdrawAsync(int slotIndex);
    Task<> UnlockNextSlotAsync();
    Task<> OnStrayFeedButtonClickedAsync();
    Task<> OnFarmFeedFindButtonClickedAsync();
    void OnShopButtonClicked();
    /// Pops this window when it is on top, so that its own release of the camera comes before the next framing.
    Task<> PopSelfIfTopAsync();

    std::vector<Handle<FeedingStationSlotCell>> _slotCells;
    Handle<SceneObject> _feedCellContainer;
    Handle<FeedCell> _feedCellPrefab;
    Handle<Button> _shopButton;
    Handle<Button> _strayFeedButton;
    Handle<Button> _farmFeedFindButton;
    Handle<Button> _closeButton;
    Handle<TutorialArrowIndicator> _strayFeedTutorialArrowIndicator;
    Handle<TutorialArrowIndicator> _farmFeedFindTutorialArrowIndicator;

    std::vector<Handle<FeedCell>> _spawnedFeedCells;
    Subscription _playerDataChanges;
};

}  // namespace qm
