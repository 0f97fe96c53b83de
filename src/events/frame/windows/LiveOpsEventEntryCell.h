#pragma once

#include <cstdint>
#include <vector>

#include "core/Color.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"

namespace qm {

class Button;
class CollectEffectTarget;
class Image;
class Label;
class RedDotContainer;
struct Sprite;

/// One event's door on the main screen: its icon, the time left, its red dot, and a lock while its slot is closed.
/// An event whose period has ended while its shop stays open shows dimmed, with the shop's badge and time.
class LiveOpsEventEntryCell final : public Component {
public:
    static constexpr double RefreshIntervalSeconds = 1;
    static constexpr Seconds BlockedMessageDurationSeconds = 3;
    static constexpr Color BlockedMessageColor = Color::FromBytes({17, 19, 26, 255});

    /// -1 until bound; a pooled cell keeps its index until it is bound again.
    int EventIndex() const { return _eventIndex; }
    bool IsCarryoverShop() const { return _isCarryoverShop; }

    void Bind(int eventIndex);
    void Refresh();
    void HandleEntryClicked();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void ClearVisuals();
    void RefreshIcon(const LiveOpsEventData& event);
    void SetIcon(const std::shared_ptr<const Sprite>& sprite);

    Handle<Image> _iconImage;
    Handle<Image> _blockIconImage;
    Handle<Label> _remainingTimeText;
    Handle<Button> _entryButton;
    Handle<SceneObject> _blockObject;
    Handle<RedDotContainer> _redDotContainer;
    Handle<CollectEffectTarget> _collectEffectTarget;
    Handle<SceneObject> _carryoverDimObject;
    Handle<SceneObject> _carryoverBadgeObject;
    Handle<Label> _carryoverBadgeText;

    int _eventIndex = -1;
    int _visualEventIndex = -1;
    bool _visualIsCarryoverShop = false;
    bool _isCarryoverShop = false;
    double _nextRefreshTime = 0;
    std::int64_t _shownRemainingSeconds = -1;
};

/// The main screen's row of event doors: one for each event that runs or whose shop is still open, the running ones
/// first, each group in the table's order. Cells that are no longer needed wait hidden for the next event.
class LiveOpsEventEntryCellGroup final : public Component {
public:
    static constexpr double PollIntervalSeconds = 1;

    /// Once, by the main screen.
    void OnInitialize();
    void Refresh();
    const std::vector<Handle<LiveOpsEventEntryCell>>& ActiveCells() const { return _activeCells; }

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    bool HasLiveCellFor(int eventIndex) const;
    Handle<LiveOpsEventEntryCell> TakeCell();

    TemplateRef _cellPrefab;
    Handle<SceneObject> _cellRoot;
    std::vector<Handle<LiveOpsEventEntryCell>> _activeCells;
    std::vector<Handle<LiveOpsEventEntryCell>> _pool;
    std::vector<const LiveOpsEventPeriodData*> _activePeriodsScratch;
    std::vector<int> _activeEventIndicesScratch;
    std::vector<Handle<LiveOpsEventEntryCell>> _orderedCellsScratch;
    double _nextPollTime = 0;
};

}  // namespace qm
