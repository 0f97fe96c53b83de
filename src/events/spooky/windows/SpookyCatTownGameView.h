#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "core/Handle.h"
#include "engine/render/image/Sprite.h"
#include "events/spooky/SpookyCatTownTypes.h"
#include "events/spooky/windows/MysteryBoxPhaseView.h"
#include "events/spooky/windows/SpookyBackgroundView.h"
#include "events/spooky/windows/SpookyExchangeView.h"
#include "events/spooky/windows/SpookyHouseView.h"

namespace qm {

class Button;
class Image;
class Label;
class SpookyCatTownEventLogic;
class SpookyCatTownSoundTable;
class SpookyCatTownTimingTable;
class UICatSpine;

/// The game tab of the spooky street: the player's cat walks from house to house; a knock opens the door on a cat
/// and three boxes, a pass walks on. Between houses a ghost tree shows what the knock found, and a ghost may set up
/// its stand. It turns the rules' answers into that timed sequence, driven by `Tick` with unscaled time between
/// `Enter` and `Exit`, and tells the window when a reward is to fly.
class SpookyCatTownGameView : public Tracked {
public:
    /// One reward shown at the roadside tree.
    struct TreeStop {
        int MilestoneThreshold = 0;
        int AdSkipTicketAmount = 0;
        SpookyCatTownTreeRewardSlot Slot = SpookyCatTownTreeRewardSlot::Branch;
        SpriteRef RewardSprite;
        int CatId = 0;

        bool IsAdSkipTicket() const { return MilestoneThreshold < 1; }
        static TreeStop ForAdSkipTicket(int amount) { return {0, amount, SpookyCatTownTreeRewardSlot::Branch, {}, 0}; }
        static TreeStop ForMilestone(int threshold, SpookyCatTownTreeRewardSlot slot, SpriteRef sprite, int catId) {
            return {threshold, 0, slot, std::move(sprite), catId};
        }
    };

    static constexpr float KnockingDurationSeconds = 0.9f;
    static constexpr float RevealTailSeconds = 0.15f;
    static constexpr float FallbackTreeStopDurationSeconds = 2;
    static constexpr float FallbackTreeRewardHoldSeconds = 0.8f;
    static constexpr float FallbackTreeStopShownSeconds = 2.1f;
    static constexpr float FallbackExchangeRewardAppearDelaySeconds = 0.5f;
    static constexpr float FallbackRewardCollectTailSeconds = 1.3f;
    static constexpr float ExchangeVanishLeadSeconds = 0.4f;
    static constexpr int CatAnimationTrack = 0;
    static constexpr std::string_view CatIdleAnimation = "behavior@stand_loop";
    static constexpr std::string_view CatWalkAnimation = "behavior@walk_front_loop";
    static constexpr std::string_view CatRewardAnimation = "behavior@knead_loop";
    static constexpr int CandyBasketSkinId = 1039;
    static constexpr Color FilledPassDotColor{0.9098f, 0.3647f, 0.4588f, 1};
    static constexpr Color EmptyPassDotColor{1, 0.9529f, 0.8157f, 0.2510f};
    static constexpr std::array FallbackDoorCatIds{1002, 1013, 1022};
    static constexpr std::array BasketOnlySkinIds{CandyBasketSkinId};

    Event<> OnKnockRejectedByBasket;
    /// A knock refused because the street has closed: the player hears that, not about baskets.
    Event<> OnKnockRejectedAfterEnd;
    Event<> OnStateChanged;
    Event<const SpookyCatTownBoxResult&, Handle<SceneObject>> OnBoxResultPresented;
    Event<int, Handle<SceneObject>> OnAdSkipTicketPresented;
    Event<int, Handle<SceneObject>> OnMilestoneRewardPresented;
    Event<int, int> OnTreeStopStaged;
    Event<const SpookyCatTownExchangeOffer&, Handle<SceneObject>> OnExchangeRewardPresented;
    Event<> OnActionButtonsRefreshed;

    std::function<std::string(int)> SeasonTokenAmountTextResolver;
    std::function<std::string(int)> ExchangeCostTextResolver;
    std::function<SpriteRef(const SpookyCatTownExchangeOffer&)> ExchangeRewardIconResolver;
    /// What the tutorial lets the player press; anything without one.
    std::function<SpookyCatTownTutorialInput()> TutorialAllowedInput;

    explicit SpookyCatTownGameView(SpookyCatTownEventLogic& rules);
    SpookyCatTownGameView(const SpookyCatTownGameView&) = delete;
    SpookyCatTownGameView& operator=(const SpookyCatTownGameView&) = delete;
    ~SpookyCatTownGameView();

    void Bind(Handle<Label> houseIndexLabel, Handle<Button> knockButton, Handle<Button> passButton,
              Handle<Label> primaryActionLabel, Handle<Label> primaryActionCostLabel,
              std::vector<Handle<Image>> passStreakDots, Handle<UICatSpine> protagonistCat);
    SpookyHouseView& House() { return _houseView; }
    MysteryBoxPhaseView& Boxes() { return _boxView; }
    SpookyExchangeView& Exchange() { return _exchangeView; }
    SpookyBackgroundView& Background() { return _backgroundView; }
    void BindMysteryBox(MysteryBoxPhaseView::Widgets widgets);
    void BindExchange(Handle<SceneObject> exchangeRoot, Handle<UIRect> standRoot,
                      std::vector<Handle<SceneObject>> appearances, Handle<Label> titleLabel, Handle<Label> costLabel,
                      Handle<SceneObject> rewardRoot, Handle<Image> rewardIcon, Handle<Label> rewardAmountLabel);
    void BindSounds(const SpookyCatTownSoundTable* sounds);
    void BindTiming(const SpookyCatTownTimingTable* timing);
    void Unbind();

    void Enter();
    void Exit();
    void Tick(float unscaledDeltaTime);
    void RefreshAll();
    void RefreshActionButtons();
    void EnqueueMilestoneTreeStop(int threshold, SpookyCatTownTreeRewardSlot slot, SpriteRef rewardSprite, int catId);
    std::string BuildTopBoxAmountText(int amount) const;

    SpookyCatTownPhase Phase() const { return _phase; }
    float PhaseTimer() const { return _phaseTimer; }
    bool IsActive() const { return _isActive; }
    Handle<UIRect> HouseTransform() const { return _houseView.HouseTransform(); }
    Handle<SceneObject> ProtagonistCatTransform() const;
    bool CanStageTreeStop() const { return _houseView.HasTree(); }
    float RewardCollectTailSeconds() const;
    const std::deque<TreeStop>& PendingTreeStops() const { return _pendingTreeStops; }

    void HandleKnockClicked();
    void HandlePassClicked();
    void HandleBoxSelected(int boxIndex);
    void HandleExchangeClicked();

private:
    void TransitionTo(SpookyCatTownPhase phase);
    void HandleEncounterRolled(const SpookyCatTownEncounterResult& result);
    void ClearTreeStops();
    void PresentDoorCat();
    int PickDoorCatId() const;
    void EnterMysteryBoxPhase();
    void BuildTreeStops();
    void LeaveHouseAfterKnock();
    bool ShouldStandExchange() const;
    void MoveHouseToProp(const Handle<UIRect>& prop, std::function<void()> onArrived);
    void MovePropToProp(const Handle<UIRect>& from, const Handle<UIRect>& to, std::function<void()> onSwapped,
                        std::function<void()> onArrived);
    void MoveFromProp(const Handle<UIRect>& prop);
    void MoveToNextHouse();
    void EnterTreeStop();
    void LeaveTreeStop();
    void EnterExchangeStand();
    void PresentExchangeOffer();
    /// Out of sight, while the walk is halfway: the house that comes next.
    void SetUpNextHouse();
    void ArriveAtHouse();
    void RaiseStopPresented(const TreeStop& stop, const Handle<SceneObject>& source);
    void BeginWalk();
    void Idle();
    void ApplyProtagonistCat();
    void PlayLeaveWindSfx() const;

    SpookyCatTownEventLogic& _rules;
    SpookyHouseView _houseView;
    MysteryBoxPhaseView _boxView;
    SpookyExchangeView _exchangeView;
    SpookyBackgroundView _backgroundView;
    std::deque<TreeStop> _pendingTreeStops;
    std::vector<TreeStop> _stagedMilestoneStops;
    const SpookyCatTownSoundTable* _sounds = nullptr;
    const SpookyCatTownTimingTable* _timing = nullptr;

    Handle<Label> _houseIndexLabel;
    Handle<Button> _knockButton;
    Handle<Button> _passButton;
    Handle<Label> _primaryActionLabel;
    Handle<Label> _primaryActionCostLabel;
    std::vector<Handle<Image>> _passStreakDots;
    Handle<UICatSpine> _protagonistCat;
    Subscription _knockClick;
    Subscription _passClick;

    SpookyCatTownPhase _phase = SpookyCatTownPhase::HouseAppear;
    float _phaseTimer = 0;
    /// The ghost's trade takes the knock button's place under a finger that may be on its way to knock: until it has
    /// been in sight this long, a tap on the button trades nothing.
    float _tradeUnseenSeconds = 0;
    bool _isActive = false;
    SpookyCatTownKnockResult _pendingKnock;
    SpookyCatTownEncounterResult _pendingEncounter;
    bool _hasPendingEncounter = false;
};

}  // namespace qm
