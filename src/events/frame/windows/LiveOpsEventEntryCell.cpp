/*
 * Keeps the main screen's event doors in step with the server's clock. The group polls for periods
 * whose shop is open, matches them to cells by event index, pools the cells it no longer needs and
 * sorts the rest. Each cell looks its event up again at every refresh and at every click, so it
 * holds an index and a few cached display values but no event data. Both refresh about once a
 * second, and the group also refreshes its cells itself. A cell must be refreshed before the group
 * reads whether it is a carryover shop, as that flag is set there.
 */
#include "events/frame/windows/LiveOpsEventEntryCell.h"

#include <algorithm>

#include "data/gamedata/GameDataContainer.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/worldui/HudCover.h"
#include "ui/collect/CollectEffectTarget.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {

QM_COMPONENT(LiveOpsEventEntryCell);
QM_COMPONENT(LiveOpsEventEntryCellGroup);

namespace {

LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

/// The period whose shop is open for the event, and the event; both none while it neither runs nor sells.
struct ShownEvent {
    const LiveOpsEventPeriodData* Period = nullptr;
    const LiveOpsEventData* Event = nullptr;

    // Event stays null when the index is not positive, when no shop is open or when the event has
    // no data. Testing Event therefore covers Period as well.
    ShownEvent(int eventIndex, DateTime now) {
        if (eventIndex <= 0) return;
        Period = Events().GetShopOpenPeriodForEvent(eventIndex, now);
        Event = Period ? Events().GetEventData(eventIndex) : nullptr;
    }
    explicit operator bool() const { return Event != nullptr; }
    /// The slot that keeps the event closed; none while the slot is open.
    std::optional<int> LockedSlot() const {
        // With no period the answer is a slot number and not none, so it reads as closed.
        if (!Period) return 0;
        if (Events().IsSlotUnlocked(Period->Slot)) return std::nullopt;
        return Period->Slot;
    }
};

/// Says at which level the slot opens; nothing when no level opens it.
void ShowSlotUnlockMessage(int slot, const LiveOpsEventEntryCell& about) {
    const auto feature = LiveOpsEventLogic::GetSlotFeatureType(slot);
    if (!feature || !GameDataContainer::IsInitialized()) return;
    const FeatureUnlockData* unlock = GameDataContainer::FeatureUnlocksByFeature().Find(*feature);
    // Other kinds of condition have no level to name, so the tap stays silent.
    if (!unlock || unlock->ConditionType != FeatureUnlockConditionType::LevelReached) return;
    std::string message = FeatureUnlockGuideText::GetUnlockRequiredMessage(*feature);
    if (message.empty()) return;
    // The message runs on its own, since the click handler does not wait for it.
    SystemMessageWindow::ShowMessageAsync(std::move(message), LiveOpsEventEntryCell::BlockedMessageColor,
                                          LiveOpsEventEntryCell::BlockedMessageDurationSeconds, true, {}, about)
        .Forget();
}

/// A slot still waiting for its screens shows none of its events.
bool IsListed(const LiveOpsEventPeriodData& period) {
    const auto feature = LiveOpsEventLogic::GetSlotFeatureType(period.Slot);
    // A period is left out only when its slot has a feature, is still locked and that feature is
    // closed for construction. A slot that is merely locked keeps its door, which shows the block
    // and explains itself when tapped.
    return !feature || Events().IsSlotUnlocked(period.Slot) || !FeatureUnlockLogic::IsClosedForConstruction(*feature);
}

}  // namespace

// One cell.

void LiveOpsEventEntryCell::Bind(Fields& fields) {
    fields.Optional("_iconImage", _iconImage);
    fields.Optional("_blockIconImage", _blockIconImage);
    fields.Optional("_remainingTimeText", _remainingTimeText);
    fields.Optional("_entryButton", _entryButton);
    fields.Optional("_blockObject", _blockObject);
    fields.Optional("_redDotContainer", _redDotContainer);
    fields.Optional("_collectEffectTarget", _collectEffectTarget);
    fields.Optional("_carryoverDimObject", _carryoverDimObject);
    fields.Optional("_carryoverBadgeObject", _carryoverBadgeObject);
    fields.Optional("_carryoverBadgeText", _carryoverBadgeText);
}

void LiveOpsEventEntryCell::Bind(int eventIndex) {
    _eventIndex = eventIndex;
    // Named after its event, so that each door can be told from the others beside it.
    Object().SetName(fmt::format("LiveOpsEventEntry{}", eventIndex));
    // No event has this index, so the Refresh below redraws the icon even if the cell is bound to
    // the same event again.
    _visualEventIndex = -1;
    _nextRefreshTime = 0;
    if (_entryButton) {
        // A pooled cell is bound more than once. Without removing the earlier subscription, one
        // tap would be handled twice.
        _entryButton->OnClick.Unsubscribe(this, &LiveOpsEventEntryCell::HandleEntryClicked);
        _entryButton->OnClick.Subscribe(this, &LiveOpsEventEntryCell::HandleEntryClicked);
    }
    if (eventIndex > 0) {
        if (_redDotContainer) _redDotContainer->ChangePath(LiveOpsRedDotPath::Event(eventIndex));
        if (_collectEffectTarget) _collectEffectTarget->SetRewardIndex(eventIndex);
    }
    Refresh();
}

// Discards the cached look and the wait, so a cell shown again is brought up to date at once.
void LiveOpsEventEntryCell::OnEnable() {
    _nextRefreshTime = 0;
    _visualEventIndex = -1;
    if (_eventIndex > 0) Refresh();
}

void LiveOpsEventEntryCell::Update() {
    if (_eventIndex > 0 && Time::UnscaledNow() >= _nextRefreshTime) Refresh();
}

void LiveOpsEventEntryCell::OnDestroy() {
    if (_entryButton) _entryButton->OnClick.Unsubscribe(this);
}

void LiveOpsEventEntryCell::Refresh() {
    // Set before the early returns, so that a refresh which ends early also waits out the
    // interval.
    _nextRefreshTime = Time::UnscaledNow() + RefreshIntervalSeconds;
    const DateTime now = ServerTimeProvider::UtcNow();
    const ShownEvent shown(_eventIndex, now);
    // The shop is known to be open here. If no period is active as well, only the shop is left,
    // and the cell turns into a carryover door.
    const LiveOpsEventPeriodData* running = shown ? Events().GetActivePeriodForEvent(_eventIndex, now) : nullptr;
    _isCarryoverShop = shown && !running;
    Object().SetActive(static_cast<bool>(shown));
    // The cached values go too, so the event's return draws everything anew.
    if (!shown) return ClearVisuals();

    // Must come before the time text: a change of look resets the shown seconds, which forces the
    // text to be written in this same pass.
    RefreshIcon(*shown.Event);
    const TimeSpan remaining =
        _isCarryoverShop ? Events().GetShopRemainingTime(_eventIndex, now) : running->EndDateUtc - now;
    // The period was found open, yet no time may be left on it. The door is hidden rather than
    // showing zero or less.
    if (remaining <= TimeSpan::Zero()) return Object().SetActive(false);
    // The text changes at most once a second, and is only written then.
    if (const auto seconds = static_cast<std::int64_t>(remaining.TotalSeconds()); seconds != _shownRemainingSeconds) {
        // Fractions are cut off, so 90.9 and 90.2 seconds both count as 90 and the second of them
        // writes nothing.
        _shownRemainingSeconds = seconds;
        if (_remainingTimeText) _remainingTimeText->SetText(TimeFormatUtil::FormatRemainingTime(remaining));
    }
    SetActive(_blockObject, shown.LockedSlot().has_value());
}

void LiveOpsEventEntryCell::ClearVisuals() {
    _visualEventIndex = -1;
    _visualIsCarryoverShop = false;
    // No remaining time that gets this far is negative, so -1 never matches and the next text is
    // written.
    _shownRemainingSeconds = -1;
    SetActive(_carryoverDimObject, false);
    SetActive(_carryoverBadgeObject, false);
    SetIcon(nullptr);
    if (_remainingTimeText) _remainingTimeText->SetText("");
}

void LiveOpsEventEntryCell::RefreshIcon(const LiveOpsEventData& event) {
    // Written at every refresh, so that a change of language reaches the badge within a second.
    if (_isCarryoverShop && _carryoverBadgeText)
        _carryoverBadgeText->SetText(Localize("UI/LiveOpsEvent/CarryoverShop/CellBadge"));
    // The event and the carryover state together decide the look. While both are unchanged, the
    // sprite is not loaded again.
    if (_visualEventIndex == _eventIndex && _visualIsCarryoverShop == _isCarryoverShop) return;
    _visualEventIndex = _eventIndex;
    _visualIsCarryoverShop = _isCarryoverShop;
    _shownRemainingSeconds = -1;
    SetActive(_carryoverDimObject, _isCarryoverShop);
    SetActive(_carryoverBadgeObject, _isCarryoverShop);
    // Only a path left empty falls back: one that does not load leaves the icon off, so that it gets noticed.
    const std::string& path =
        _isCarryoverShop && !event.CarryoverIconPath.empty() ? event.CarryoverIconPath : event.IconPath;
    SetIcon(Sprite::Load(path));
}

void LiveOpsEventEntryCell::SetIcon(const SpriteRef& sprite) {
    // The blocked icon gets the same picture, so locking only has to switch the block object on.
    for (const auto& image : {_iconImage, _blockIconImage}) ShowSprite(image, sprite);
}

void LiveOpsEventEntryCell::HandleEntryClicked() {
    if (!UIManager::HasInstance()) return;
    // Looked up afresh, because the cell may be up to a refresh interval old and the shop may have
    // closed since.
    const ShownEvent shown(_eventIndex, ServerTimeProvider::UtcNow());
    if (!shown || shown.Event->WindowPrefab.empty()) return;
    // The lock is checked before the window is loaded or participation is marked, so tapping a
    // closed slot changes nothing for the event.
    if (const auto slot = shown.LockedSlot()) return ShowSlotUnlockMessage(*slot, *this);
    // An event whose window is still to come opens nothing, and is not counted as entered.
    if (!Template::Load(std::string(UIManager::TemplateFolder) + shown.Event->WindowPrefab)) {
        return Log::Info("[LiveOpsEventEntryCell] Event {} has no window yet.", _eventIndex);
    }
    // Participation counts from opening the door. It is also one of the conditions for missed
    // rewards later.
    Events().MarkParticipated(_eventIndex);
    UIManager::Instance()->Push(shown.Event->WindowPrefab, true, true).Forget();
}

// The group.

void LiveOpsEventEntryCellGroup::Bind(Fields& fields) {
    fields.Value("_cellPrefab", _cellPrefab);
    fields.Optional("_cellRoot", _cellRoot);
}

void LiveOpsEventEntryCellGroup::OnInitialize() {
    _activePeriodsScratch.reserve(4);
    _activeEventIndicesScratch.reserve(4);
    _orderedCellsScratch.reserve(4);
    // These refresh the row at once when events change, without waiting for the next poll. The
    // handlers capture this group, so OnDestroy has to remove them.
    Events().OnEventSynced.Subscribe(this, [this] { Refresh(); });
    Events().OnEventCompleted.Subscribe(this, [this](int) { Refresh(); });
}

void LiveOpsEventEntryCellGroup::OnEnable() {
    Refresh();
}

void LiveOpsEventEntryCellGroup::Update() {
    if (Time::UnscaledNow() >= _nextPollTime) Refresh();
}

void LiveOpsEventEntryCellGroup::OnDestroy() {
    Events().OnEventSynced.Unsubscribe(this);
    Events().OnEventCompleted.Unsubscribe(this);
}

// Runs in a fixed order: list the events, retire cells, add cells, refresh them, then sort. The
// polling time moves on even when the prefab or the root is missing.
void LiveOpsEventEntryCellGroup::Refresh() {
    _nextPollTime = Time::UnscaledNow() + PollIntervalSeconds;
    if (!_cellPrefab || !_cellRoot) return;

    Events().GetShopOpenPeriods(ServerTimeProvider::UtcNow(), _activePeriodsScratch);
    std::erase_if(_activePeriodsScratch, [](const LiveOpsEventPeriodData* period) { return !IsListed(*period); });
    _activeEventIndicesScratch.clear();
    for (const auto* period : _activePeriodsScratch) _activeEventIndicesScratch.push_back(period->LiveOpsEventIndex);

    // Walks backwards, so erasing a cell does not shift those still to be visited.
    for (size_t i = _activeCells.size(); i-- > 0;) {
        const auto& cell = _activeCells[i];
        if (cell &&
            std::ranges::find(_activeEventIndicesScratch, cell->EventIndex()) != _activeEventIndicesScratch.end())
            continue;
        // Only a cell that still exists goes to the pool. A destroyed one is simply dropped from
        // the list, which lets the loops below use their cells unchecked.
        if (cell) {
            cell->Object().SetActive(false);
            _pool.push_back(cell);
        }
        _activeCells.erase(_activeCells.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Two periods of one event make one cell.
    for (const int eventIndex : _activeEventIndicesScratch) {
        // Tested against the growing list, so the event indices 3, 3 and 5 give two cells, and a
        // cell that stayed is not bound again.
        if (HasLiveCellFor(eventIndex)) continue;
        if (const auto cell = TakeCell()) {
            _activeCells.push_back(cell);
            cell->Bind(eventIndex);
        }
    }

    for (const auto& cell : _activeCells) cell->Refresh();

    _orderedCellsScratch.clear();
    // Two passes keep the order within each group. Running A, carryover B and running C become A,
    // C, B.
    for (const bool carryover : {false, true}) {
        for (const auto& cell : _activeCells) {
            if (cell->IsCarryoverShop() == carryover) _orderedCellsScratch.push_back(cell);
        }
    }
    for (size_t place = 0; place < _orderedCellsScratch.size(); ++place)
        _orderedCellsScratch[place]->Object().SetSiblingIndex(static_cast<int>(place));

    // With no door to show, the row is left out of the column it stands in, so that it adds no gap there.
    const bool showsNone =
        std::ranges::none_of(_activeCells, [](const auto& cell) { return cell->Object().IsActiveSelf(); });
    Object().GetOrAddComponent<LayoutElement>()->SetFloating(showsNone);
}

bool LiveOpsEventEntryCellGroup::HasLiveCellFor(int eventIndex) const {
    return std::ranges::any_of(_activeCells,
                               [eventIndex](const auto& cell) { return cell && cell->EventIndex() == eventIndex; });
}

Handle<LiveOpsEventEntryCell> LiveOpsEventEntryCellGroup::TakeCell() {
    while (!_pool.empty()) {
        // The cell still carries its former event's index here. The caller binds it to the new one
        // straight away.
        const Handle<LiveOpsEventEntryCell> cell = _pool.back();
        _pool.pop_back();
        if (!cell) continue;
        cell->Object().SetActive(true);
        return cell;
    }
    const auto cell = _cellPrefab->Instantiate<LiveOpsEventEntryCell>(_cellRoot);
    // A new door is a button of the screen, which the town's writing fades under.
    if (const auto cover = Object().GetComponentInParent<CoversTownWriting>(Inactive::Include)) cover->Regather();
    return cell;
}

}  // namespace qm
