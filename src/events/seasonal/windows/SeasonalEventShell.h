#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/async/Task.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "events/frame/windows/LiveOpsEventWindow.h"
#include "events/seasonal/windows/SeasonalGameTab.h"

namespace qm {

class Button;
class IapPackageCardCell;
class Label;
class ParticleSystem;
class SeasonalMilestoneCell;
class SeasonalMissionCell;
class SkeletonGraphic;
class SeasonalShopCell;
class Slider;
class UIRect;

/// How the two seasonal windows differ. One row a window; the shell reads nothing else to tell them apart.
struct SeasonalEventWindowTraits {
    int EventIndex = 0;
    /// The window's name, in its log lines.
    std::string_view LogName;
    std::string_view TitleTerm;
    std::string_view CarryoverTitleTerm;
    /// The label in front of the shop's time in the carry-over mode; empty to keep the template's.
    std::string_view CarryoverTimerLabelTerm;
    /// On a shop item that waits for the event's package.
    std::string_view PackageRequiredTerm;
    /// The title of mission 1 to 4.
    std::array<std::string_view, 4> MissionTitleTerms;
    /// Between the season token's sprite and a price: a space, or a narrow gap.
    std::string_view SpriteNumberGap;
    /// Played when a milestone is reached and the game tab does not present it; empty for none.
    std::string_view MilestoneGrantedSfxKey;
    /// Played when the shop sells coins or gems; empty for none.
    std::string_view CurrencyGainSfxKey;
    /// Window 5 binds its mission rows as it makes them and refreshes each by its mission; window 7 makes them
    /// unbound and binds them by position.
    bool BindsMissionCellsAtCreation = false;
    /// The claim's effect plays from the click (window 5), or from the rules' event (window 7).
    bool PlaysMissionEffectOnClick = false;
    /// After a purchase: an effect for every item on the rules' event (window 7), or the heart for coins and gems
    /// (window 5).
    bool PlaysPurchaseEffectForEveryItem = false;
    bool ShowsSoldOutOverlay = false;
    /// The track's cells punch by this at a new cycle that the game tab does not animate; 0 for none.
    float CycleResetPopScale = 0;
    float CycleResetPopSeconds = 0;
    /// The event's package, and the one offered once it has been bought.
    int PackageShopIndex = 0;
    int PackageBoughtShopIndex = 0;
};

/// The shell that both seasonal event windows share, whatever their game: a HUD with the event's token and the season
/// token, the remaining time, three tabs (the game, the day's missions, the shop) and the carry-over mode, in which
/// the period has ended and only the shop is left until it closes too. The game page is a `SeasonalGameTab`.
///
/// This half knows no rules; `SeasonalEventWindow` adds the missions, the shop and the track of one event.
class SeasonalEventShell : public LiveOpsEventWindow {
public:
    using Tab = SeasonalEventTab;
    static constexpr float ToastDurationSeconds = 2;
    static constexpr Color ToastTextColor = Color::FromBytes({17, 19, 26, 255});

    const SeasonalEventWindowTraits& Shape() const { return *_shape; }
    Tab CurrentTab() const { return _currentTab; }
    Handle<SeasonalGameTab> GameTab() const { return _gameTab; }
    std::span<const Handle<SeasonalMilestoneCell>> MilestoneCells() const { return _milestoneCells; }
    std::span<const Handle<SeasonalMissionCell>> MissionCells() const { return _spawnedMissionCells; }
    std::span<const Handle<SeasonalShopCell>> ShopCells() const { return _spawnedShopCells; }
    Handle<Slider> MilestoneProgressSlider() const { return _milestoneProgressSlider; }

    /// In the carry-over mode every tab gives the shop.
    void SelectTab(Tab tab);
    void HandleCurrencyBuyClicked() { SelectTab(Tab::Shop); }
    void HandleEventTokenPreviewClicked();
    void HandleSeasonTokenPreviewClicked();
    /// The close button and the tabs; the game holds them while something must not be left halfway.
    void SetExitAllowed(bool isAllowed);

    virtual void RefreshHud() = 0;
    /// The cells, then the gauge and its count.
    virtual void RefreshMilestones() = 0;
    /// The gauge and its count alone, which move with every play while the cells wait for a milestone.
    virtual void RefreshMilestoneGauge() = 0;
    virtual void RefreshMissionCells() = 0;
    virtual void RefreshShopCells() = 0;
    /// A milestone's reward, staged by the game tab, has been shown: its cell may take its check.
    void MarkMilestonePresented(int threshold);
    void SetAllMilestoneCellsClaimed(bool isClaimed);
    void PlayCelebrationConfetti();
    static void ShowToast(std::string message);

    /// How far the gauge fills for a count: the cells stand evenly along it, so it fills piecewise between their
    /// thresholds (ascending).
    static float ResolveMilestoneTrackFill(int count, std::span<const int> thresholds);
    /// "{tag}{gap}{number}", or the number alone without a tag.
    std::string BuildSeasonTokenAmountText(int amount) const;
    /// The event token's balance for a game's own counter: "{tag} {number}" with the token's inline sprite, or the
    /// number alone while the event has none.
    std::string BuildEventTokenBalanceText(int amount) const;

protected:
    explicit SeasonalEventShell(const SeasonalEventWindowTraits& shape);

    void Bind(Fields& fields) override;
    void OnInitializeContent() final;
    void OnShowContent() final;
    void OnHideContent() final;
    void OnUpdateContent() final;
    void OnDestroyContent() final;
    void RefreshRemainingTime() final;

    // What the rules' half adds.
    virtual void SubscribeLogicEvents() = 0;
    virtual void UnsubscribeLogicEvents() = 0;
    virtual void BeginShowing() = 0;
    virtual void EndShowing() = 0;
    virtual void RebuildMissionCells() = 0;
    virtual void RebuildShopCells() = 0;
    virtual int EventTokenCount() const = 0;
    virtual int SeasonTokenCount() const = 0;
    virtual bool HasClaimableMission() const = 0;

    Tab ResolveEntryTab() const;
    void ApplyCarryoverShopMode();
    void RefreshTitle(bool isCarryover);
    void RefreshCarryoverPreNotice();
    void RefreshShopScrollLayout(bool isCarryover);
    float MeasureFreedHeightByPackageSlot() const;
    void SetCurrencyBuyButtonsVisible(bool isVisible);
    /// The missions page's banner loops its clip, started again only when something else took its track.
    void EnsureMissionBannerPlaying();
    void RefreshHudTexts(int eventTokens, int seasonTokens);
    /// The sprite of the season token, inline in a text; empty without one. Looked up once.
    const std::string& SeasonTokenSpriteTag() const;
    Handle<SceneObject> PackageSlotRoot() const { return _packageSlotRoot; }
    Handle<IapPackageCardCell> PackageCard() const { return _packageCard; }

    Handle<SceneObject> _missionCellTemplate;
    Handle<SceneObject> _missionCellRoot;
    Handle<SceneObject> _missionTabRedDot;
    std::array<SpriteRef, 4> _missionIcons;
    Handle<SceneObject> _shopCellTemplate;
    Handle<SceneObject> _shopCellRoot;
    std::vector<Handle<SeasonalMissionCell>> _spawnedMissionCells;
    std::vector<Handle<SeasonalShopCell>> _spawnedShopCells;
    std::vector<Handle<SeasonalMilestoneCell>> _milestoneCells;
    Handle<Slider> _milestoneProgressSlider;
    Handle<Label> _milestoneCountText;
    /// Granted, but the game tab has not shown the reward yet.
    std::set<int> _unharvestedMilestoneThresholds;
    Handle<SeasonalGameTab> _gameTab;
    int _boundPackageShopIndex = 0;

private:
    void AddListeners();
    void RemoveListeners();
    void LeaveGameTab();

    const SeasonalEventWindowTraits* _shape;
    Tab _currentTab = Tab::Game;
    /// Between the game tab's `Enter` and its `Exit`.
    bool _isGameTabEntered = false;
    bool _isContentShown = false;

    Handle<Label> _titleText;
    Handle<Label> _remainingTimeLabelText;
    Handle<SceneObject> _eventTokenHudRoot;
    Handle<Label> _eventTokenText;
    Handle<Label> _seasonTokenText;
    Handle<Button> _eventTokenPreviewButton;
    Handle<Button> _seasonTokenPreviewButton;
    Handle<Button> _eventTokenBuyButton;
    Handle<Button> _seasonTokenBuyButton;
    Handle<SceneObject> _tabBarRoot;
    std::vector<Handle<Button>> _tabButtons;
    std::vector<Handle<SceneObject>> _tabPages;
    std::vector<Handle<SceneObject>> _tabSelectedObjects;
    Handle<SceneObject> _carryoverBannerRoot;
    Handle<SceneObject> _carryoverPreNoticeRoot;
    Handle<SceneObject> _packageSlotRoot;
    Handle<IapPackageCardCell> _packageCard;
    Handle<UIRect> _shopScrollRoot;
    Handle<ParticleSystem> _celebrationConfettiParticle;
    Handle<SkeletonGraphic> _missionBanner;
    std::string _missionBannerAnim = "vfx_boat@loop";
    int _missionBannerTrack = 0;

    Vec2 _shopScrollBasePosition{0};
    Vec2 _shopScrollBaseSize{0};
    bool _hasShopScrollBase = false;
    mutable std::optional<std::string> _seasonTokenSpriteTag;
    /// Looked up once for the window's whole life; empty without a sprite.
    mutable std::optional<std::string> _eventTokenSpriteTag;
};

}  // namespace qm
