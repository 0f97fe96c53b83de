#pragma once

#include <functional>
#include <vector>

#include "core/Event.h"
#include "core/async/Task.h"
#include "data/types/LiveOpsTypes.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "engine/tween/Easing.h"

namespace qm {

class CardShowCardCell;
class LayoutGroup;
class UIRect;

/// The card show's table: one card a place of the rules' board, the turn of each card, and the three sequences that
/// move them all, the spread when the window opens, the shuffle when a used-up board is dealt anew, and the finale's
/// hide-all. It reads the rules and never changes them.
///
/// The sequences run one after another in a queue; turns run beside them. While a sequence or the golden reveal of a
/// board's last ace holds the table, taps are dropped: the hold is a count that every path out of a hold lowers.
class CardShowBoard final : public Component {
public:
    static constexpr float GatherDuration = 0.3f;
    static constexpr Easing GatherEase = Easing::InBack;
    static constexpr float SpreadDuration = 0.4f;
    static constexpr Easing SpreadEase = Easing::OutBack;
    static constexpr float StaggerStep = 0.03f;
    static constexpr float FlyToHatDuration = 0.35f;
    static constexpr float ShuffleHoldSeconds = 0.45f;
    static constexpr float FlyToGatherGapSeconds = 0.25f;
    static constexpr int GatherSfxCount = 3;
    static constexpr int SpreadSfxCount = 4;
    static constexpr float ShuffleSfxIntervalSeconds = 0.09f;
    static constexpr float ShuffleSfxLeadSeconds = 0.12f;
    static constexpr const char* CardSfxKey = "UI/LiveOps/4/sfx_card_flip";
    /// Where the aces fly without a hat: this far above the highest card.
    static constexpr float DefaultHatRise = 150;

    Event<int> OnCardClicked;
    /// The old cards are gathered at the centre; the new board shows next.
    Event<> OnShuffleReset;
    /// The shuffle or the hide-all has ended.
    Event<> OnShuffleComplete;
    Event<> OnCardsArrivedAtHat;

    void RebuildFromLogic(int eventIndex);
    void ShowAllBacksImmediate();
    void PlayShuffleIntro();
    void PlayShuffle();
    void PlayHideAll();
    void PlayFlip(int cardIndex, bool wasTarget);
    void RunAfterAnimations(std::function<void()> action);
    void RefreshCard(int cardIndex);
    /// Forgets the queue and the pending turns; sequences still running end by themselves without lowering the hold.
    void Clear();

    // For the window's tests and the benchmark.
    const std::vector<Handle<CardShowCardCell>>& Cells() const { return _cells; }
    bool IsBusy() const { return _busyCount > 0; }
    int BusyCount() const { return _busyCount; }
    Vec2 Center() const { return _center; }
    /// The last queued sequence; it may be awaited any number of times.
    Task<> AnimationTail() const { return _animationTail; }
    const Handle<UIRect>& CellRoot() const { return _cellRoot; }

private:
    /// Holds the table for as long as it lives, unless `Clear` has come between.
    class BusyHold;

    void Bind(Fields& fields) override;
    void OnDestroy() override;

    void EnsureBuilt(int cardCount);
    void DestroyCells();
    void HandleCellClicked(int cardIndex);
    void ApplyAllFromLogic();
    void ApplyCardState(int cardIndex, CardShowCardState state);
    std::vector<CardShowCardState> CardStates() const;
    SpriteRef FaceFor(CardShowCardState state, int cardIndex);
    /// Deals the miss faces out first when the table has changed size.
    SpriteRef MissFace(int cardIndex);
    void ShuffleMissVariants();
    void SyncRevealedTargetsFromState();
    void SetLayoutEnabled(bool enabled);
    void StopAllGoldenFx();

    void EnqueueAnimation(std::function<Task<>()> operation);
    Task<> RunAfter(Task<> previous, std::function<Task<>()> operation);
    Task<> RunAfterPendingFlipsAsync();
    Task<> RunActionAfterFlipsAsync(std::function<void()> action);
    Task<> FlipRoutine(int cardIndex, bool wasTarget, bool locksInput);
    Task<> ShuffleIntroRoutine();
    Task<> ShuffleRoutine();
    Task<> HideAllRoutine();
    Task<> CaptureHomeAndCenterWhenReady();
    void CaptureHomesNow();
    Task<> FlyRevealedToHatAsync();
    Task<> SpreadFromCenterAsync();
    Task<> PlayCardSfxRun(int count);

    TemplateRef _cellPrefab;
    Handle<UIRect> _cellRoot;
    Handle<LayoutGroup> _layoutGroup;
    Handle<UIRect> _hatTarget;
    SpriteRef _cardBackSprite;
    SpriteRef _goldAceSprite;
    std::vector<SpriteRef> _missSprites;

    std::vector<Handle<CardShowCardCell>> _cells;
    Vec2 _center{0};
    Vec2 _hatPoint{0};
    bool _isBuilt = false;
    std::vector<int> _revealedTargetIndices;
    std::vector<int> _missVariants;
    Task<> _animationTail;
    std::vector<Task<>> _pendingFlipTasks;
    int _busyCount = 0;
    /// Raised by every `Clear`: only holds taken since the last one lower the count.
    int _busyGeneration = 0;
};

}  // namespace qm
