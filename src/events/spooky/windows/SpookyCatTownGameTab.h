/*
 * Ties a seasonal event window to a street game view and its tutorial, and keeps the template's
 * widgets, the sound and timing tables and the pulse and music state in one object. The window
 * drives it through the overridden methods, and the view and tutorial call back through handlers
 * that Initialize connects. Bind must have filled the widget handles before the first
 * OnWindowShow, because Initialize passes them on only once.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/types/GameItem.h"
#include "engine/tween/Tween.h"
#include "events/seasonal/windows/SeasonalGameTab.h"
#include "events/spooky/windows/SpookyCatTownGameView.h"
#include "events/spooky/windows/SpookyCatTownTables.h"
#include "events/spooky/windows/SpookyCatTownTutorial.h"
#include "logic/GameLogic.h"

namespace qm {

// Named here only as a reference, so a declaration is enough; the cast in Window() needs the full
// class.
class LiveOpsEventWindow_7;
class RawImage;

/// The game page of Spooky Cat Town's window: the street, its night tune, the knock button that pulses when knocking
/// is the only way on, a window that cannot be left while a box opens, and the flights of what the street pays.
class SpookyCatTownGameTab final : public SeasonalGameTab {
public:
    // Also serves as the mark by which ApplyEventBgm knows its own tune and avoids storing it as
    // the one to restore.
    static constexpr std::string_view HalloweenBgmKey = "LiveOps/7/bgm_halloween_loop";
    // Multiplies the button's own scale, so a button at 0.8 swells to 0.84.
    static constexpr float KnockUrgeScaleMultiplier = 1.05f;
    // Time for one direction; growing and shrinking back takes 1.2 seconds.
    static constexpr float KnockUrgeDurationSeconds = 0.6f;

    SpookyCatTownGameView& GameView() { return _gameView; }
    SpookyCatTownTutorial& Tutorial() { return _tutorial; }
    const SpookyCatTownSoundTable& Sounds() const { return _sounds; }
    bool IsKnockUrgeRunning() const { return _knockUrgeTween.IsActive(); }
    // Empty while there is no tune to go back to, which includes the time after a restore.
    const std::string& PreviousBgmKey() const { return _previousBgmKey; }

    void OnWindowShow() override;
    void OnWindowShown() override;
    void OnWindowHide() override;
    void OnWindowHidden() override;
    void OnWindowDestroy() override;
    void Enter() override;
    void Exit() override;
    void OnTabSelected(SeasonalEventTab tab) override;
    void Tick(float unscaledDelta) override;
    bool TryStageMilestonePresentation(int threshold) override;
    // True while the tutorial is running or still waiting to run.
    bool HoldsEntryOnGame() const override;
    /// The street follows the rules at once: a house that may no longer be knocked on stops offering it.
    void OnPeriodExpired() override { _gameView.RefreshAll(); }

    void ApplyEventBgm();
    void RestorePreviousBgm();
    // Starts or stops the pulse as the current state asks, and can be repeated freely, since a
    // running pulse is not restarted.
    void RefreshKnockUrge();
    void StopKnockUrge();
    void RefreshExitGate();

private:
    void Bind(Fields& fields) override;
    void Initialize();
    LiveOpsEventWindow_7& Window() const;

    void ShowCollectBasketGuide();
    static void ShowFinishedNotice();
    void HandleBoxResultPresented(const SpookyCatTownBoxResult& result, Handle<SceneObject> source);
    void HandleAdSkipTicketPresented(int amount, Handle<SceneObject> source);
    void HandleMilestoneRewardPresented(int threshold, Handle<SceneObject> source);
    void HandleExchangeRewardPresented(const SpookyCatTownExchangeOffer& offer, Handle<SceneObject> source);
    void HandleTreeStopStaged(int milestoneThreshold, int adSkipTicketAmount);
    void HandleGameStateChanged();
    void HandleKnockCountChanged(int cumulativeKnocks);
    void PlaySeasonTokenCollectEffect(int amount, const Handle<SceneObject>& source);
    void PlayCollect(const std::optional<GameItem>& reward, Vec2 start, bool isCat);
    // Pass a threshold of 0 for rewards that have no milestone cell, as tickets and exchange
    // offers do.
    Vec2 ResolveCatPickupAnchor(const Handle<SceneObject>& rewardSource, int threshold) const;
    static Vec2 ToScreenPoint(const SceneObject& target);

    SpookyCatTownGameView _gameView{GameLogic::SpookyCatTown()};
    // Must stay below _gameView: members are built in the order they are declared, and the
    // tutorial is given the view when it is built.
    SpookyCatTownTutorial _tutorial{GameLogic::SpookyCatTown(), _gameView};
    Handle<UIRect> _tutorialDimRoot;
    // Copied by index into the tutorial's fixed slots, so the order in the template counts.
    std::vector<Handle<UIRect>> _tutorialDimStrips;
    SpookyCatTownSoundTable _sounds;
    SpookyCatTownTimingTable _timing;
    bool _isInitialized = false;
    Tween _knockUrgeTween;
    // The button's scale from before the pulse, taken at each start and written back at the stop.
    Vec3 _knockUrgeBaseScale{1};
    std::string _previousBgmKey;

    // The street's widgets, from the tab's template.
    Handle<Label> _houseIndexLabel;
    // Besides taking the knock, this button carries the pulse, and the tutorial receives it as one
    // of its widgets.
    Handle<Button> _knockButton;
    Handle<Button> _passButton;
    Handle<Label> _primaryActionLabel;
    Handle<Label> _primaryActionCostLabel;
    std::vector<Handle<Image>> _passStreakDots;
    Handle<UICatSpine> _protagonistCat;
    // If set, this overrides the cat and the reward as the starting point of reward flights,
    // except for season tokens, which start at their source.
    Handle<UIRect> _catPickupAnchor;
    Handle<UIRect> _houseRoot;
    std::vector<Handle<SceneObject>> _houseArtVariants;
    Handle<UIRect> _doorRoot;
    Handle<UICatSpine> _doorCat;
    Handle<UIRect> _treeRoot;
    Handle<UIRect> _treeArt;
    Handle<Image> _treeBranchReward;
    Handle<Image> _treeGroundReward;
    Handle<UICatSpine> _treeGroundCat;
    Handle<SceneObject> _treeBranchGlowRoot;
    Handle<SceneObject> _treeGroundGlowRoot;
    Handle<ParticleSystem> _treeArrivalBats;
    /// The box panel's widgets, bound straight from the template; the dim targets follow from the buttons.
    MysteryBoxPhaseView::Widgets _boxes;
    Handle<SceneObject> _exchangeRoot;
    Handle<UIRect> _standRoot;
    std::vector<Handle<SceneObject>> _ghostLooks;
    Handle<Label> _standTitleLabel;
    Handle<Label> _standCostLabel;
    Handle<SceneObject> _standRewardRoot;
    Handle<Image> _standRewardIcon;
    Handle<Label> _standRewardAmountLabel;
    Handle<RawImage> _sky;
    Handle<RawImage> _cloud;
    Handle<RawImage> _hill;
    Handle<RawImage> _road;
    Handle<UIRect> _moon;
    std::vector<Handle<UIRect>> _bats;
    std::vector<Handle<UIRect>> _streetProps;
    std::vector<Handle<UIRect>> _backProps;
    std::vector<Handle<Graphic>> _flickerLights;
};

}  // namespace qm
