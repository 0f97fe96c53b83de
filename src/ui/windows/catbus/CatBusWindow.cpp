/*
 * Lists the cat bus slots as icons, keeps them and the pass countdown current once a second, and
 * opens a trip window for a clicked icon. Refresh redraws everything from the current save; Update
 * first compares the icons with the save and redraws them only when something differs. World
 * bubbles stay hidden from OnShow until OnHide or OnDestroy. On entry the first-visit guide may be
 * pushed, and a bus that has arrived opens its trip if this window is on top. A departure comes
 * back from the trip window through OnTripDeparted.
 */
#include "ui/windows/catbus/CatBusWindow.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/time/TimeSpan.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/reddot/RedDotServices.h"
#include "town/bubbles/WorldBubble.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/catbus/CatBusTripIconCell.h"
#include "ui/windows/catbus/CatBusTripWindow.h"
#include "ui/windows/facilities/TownFacilityEntry.h"

namespace qm {

QM_COMPONENT(CatBusWindow);

namespace {

constexpr std::string_view GuideKey = "HasShownCatBusGuide";

// Needs a living UIManager; both callers check for one first.
void PushGuide() {
    UIManager::Instance()->Push(WindowIds::Guide, CatBusWindow::CatBusGuideWindowPrefab).Forget();
}

}  // namespace

// Each field here is optional, so code that dereferences one has to test it first.
void CatBusWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_guideButton", _guideButton);
    fields.Optional("_missingListButton", _missingListButton);
    fields.Optional("_missingListRedDot", _missingListRedDot);
    fields.Optional("_tripListRoot", _tripListRoot);
    fields.Optional("_tripListContent", _tripListContent);
    fields.Optional("_tripIconCellPrefab", _tripIconCellPrefab);
    fields.Optional("_paintWorkshopButton", _paintWorkshopButton);
    fields.Optional("_packageRemainingBanner", _packageRemainingBanner);
    fields.Optional("_packageRemainingText", _packageRemainingText);
}

void CatBusWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    if (_guideButton) {
        _guideButton->OnClick.Subscribe(this, [] {
            if (UIManager::HasInstance()) PushGuide();
        });
    }
    if (_missingListButton)
        _missingListButton->OnClick.Subscribe(this, [] { TownFacilityEntry::OpenCatBusMissingList(); });
    if (_missingListRedDot) _missingListRedDot->ChangePath(CatBusRedDotPath::MissingList);
    if (_paintWorkshopButton)
        _paintWorkshopButton->OnClick.Subscribe(this, [] { TownFacilityEntry::OpenPaintWorkshop(); });
    // Only the pattern for the copies that RebuildTripIconCells makes, so it is not to be seen
    // itself.
    SetActive(_tripIconCellPrefab, false);
}

void CatBusWindow::OnShow() {
    _timerRefreshElapsed = 0;
    WorldBubbleBase::SetAllBubblesVisible(this, false);
    CatBusRedDotService::Sync();
    // Opens with the paint workshop, whose flowers the bus brings home.
    SetActive(_paintWorkshopButton, GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::PaintWorkshop));
    Refresh();
    TryShowFirstEntryGuide();
}

void CatBusWindow::OnPostShow() {
    TryOpenArrivedTripOnEntry();
}

void CatBusWindow::OnHide() {
    WorldBubbleBase::SetAllBubblesVisible(this, true);
}

void CatBusWindow::OnEnable() {
    if (_tripListContent) _tripListContent->GetComponent<UIRect>()->RebuildLayout();
}

void CatBusWindow::Update() {
    if (!IsVisible()) return;
    // Unscaled time keeps the check running while game time is slowed or stopped. The overshoot is
    // dropped: with frames of 0.4 s the check comes at 1.2 s, then 1.2 s later. The countdown does
    // not drift from this, since its text is worked out from the clock.
    _timerRefreshElapsed += Time::UnscaledDelta();
    if (_timerRefreshElapsed < TimerRefreshIntervalSeconds) return;
    _timerRefreshElapsed = 0;
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    const std::int64_t now = CatBusClock::NowEpochSeconds();
    // In a second without a change only the countdown is rewritten, which spares the icons from
    // being destroyed and made anew.
    if (!HasTripStateChanged(*save, now)) return RefreshPackageRemainingBanner(*save, now);
    CatBusRedDotService::Sync();
    Refresh();
}

// Shows the bubbles again as OnHide does, so that a window destroyed while still shown does not
// leave them hidden.
void CatBusWindow::OnDestroy() {
    WorldBubbleBase::SetAllBubblesVisible(this, true);
    ClearTripIconCells();
}

// Both steps get the same `now`, so the icons and the banner agree on whether the pass is running.
// Without a save the window keeps what it last drew.
void CatBusWindow::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    const std::int64_t now = CatBusClock::NowEpochSeconds();
    RebuildTripIconCells(*save, now);
    RefreshPackageRemainingBanner(*save, now);
}

// The rebuild and the change check must share this rule. If they listed different slots, the check
// could report a change every second and the icons would be rebuilt each time.
bool CatBusWindow::IsSlotListed(const PlayerSaveData& save, int slotIndex, bool isPackageActive, std::int64_t now) {
    // A bus of an extra slot that left during the pass can still come home and be claimed after it.
    return GameLogic::CatBus().GetSlotState(save, slotIndex, now) != CatBusSlotState::Idle ||
           CatBusLogic::IsSlotUsable(slotIndex, isPackageActive);
}

// Cells stand in slot order, but a skipped slot leaves no gap: with slots 0 and 2 listed, slot 2's
// cell is at index 1. Look cells up with FindTripIconCell, not by index.
void CatBusWindow::RebuildTripIconCells(const PlayerSaveData& save, std::int64_t now) {
    ClearTripIconCells();
    if (_tripIconCellPrefab && _tripListContent) {
        const CatBusLogic& bus = GameLogic::CatBus();
        const bool isPackageActive = bus.IsPackageActive(save, now);
        const int slotCount = static_cast<int>(save.CatBus().Slots().size());
        for (int slot = 0; slot < slotCount; ++slot) {
            if (!IsSlotListed(save, slot, isPackageActive, now)) continue;
            const auto cell = UITemplateInstantiator::Instantiate(_tripIconCellPrefab, _tripListContent);
            cell->Object().SetName(fmt::format("Slot{}", slot));
            cell->Bind(slot, bus.GetSlotState(save, slot, now));
            cell->OnClicked.Subscribe(this, &CatBusWindow::OnTripIconClicked);
            _tripIconCells.push_back(cell);
        }
    }
    SetActive(_tripListRoot, !_tripIconCells.empty());
}

// The loop finds slots that are newly listed or whose state has moved on since their cell was
// bound.
bool CatBusWindow::HasTripStateChanged(const PlayerSaveData& save, std::int64_t now) const {
    const CatBusLogic& bus = GameLogic::CatBus();
    const bool isPackageActive = bus.IsPackageActive(save, now);
    const int slotCount = static_cast<int>(save.CatBus().Slots().size());
    std::size_t listed = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (!IsSlotListed(save, slot, isPackageActive, now)) continue;
        const auto cell = FindTripIconCell(slot);
        if (!cell || cell->BoundState() != bus.GetSlotState(save, slot, now)) return true;
        ++listed;
    }
    // Catches slots that dropped out of the list. With three cells drawn and an idle extra slot
    // lost as the pass ends, the loop finds the other two unchanged, but 2 is not 3.
    return listed != _tripIconCells.size();
}

void CatBusWindow::RefreshPackageRemainingBanner(const PlayerSaveData& save, std::int64_t now) {
    const CatBusLogic& bus = GameLogic::CatBus();
    const bool isActive = bus.IsPackageActive(save, now);
    SetActive(_packageRemainingBanner, isActive);
    if (!isActive || !_packageRemainingText) return;
    // A negative remainder is shown as zero.
    const std::int64_t remaining = std::max<std::int64_t>(0, bus.GetPackageRemainingSeconds(save, now));
    _packageRemainingText->SetText(
        TimeFormatUtil::FormatRemainingTimeClockUnderHour(TimeSpan::FromSeconds(static_cast<double>(remaining))));
}

// Gives a null handle for a slot that has no icon, so callers must test the result.
Handle<CatBusTripIconCell> CatBusWindow::FindTripIconCell(int slotIndex) const {
    const auto found = std::ranges::find_if(
        _tripIconCells, [slotIndex](const auto& cell) { return cell && cell->SlotIndex() == slotIndex; });
    return found == _tripIconCells.end() ? nullptr : *found;
}

// The lowest slot wins: with 1 and 3 both back it returns 1, and slot 3 waits for a click on its
// icon. Returns -1 when no bus has arrived.
int CatBusWindow::FindArrivedSlotIndex(const PlayerSaveData& save, std::int64_t now) {
    const int slotCount = static_cast<int>(save.CatBus().Slots().size());
    for (int slot = 0; slot < slotCount; ++slot) {
        if (GameLogic::CatBus().GetSlotState(save, slot, now) == CatBusSlotState::Arrived) return slot;
    }
    return -1;
}

void CatBusWindow::ClearTripIconCells() {
    // The member list is emptied before the first cell goes, so a lookup made during the teardown
    // cannot return a cell that is being destroyed.
    for (const auto& cell : std::exchange(_tripIconCells, {})) {
        if (!cell) continue;
        cell->OnClicked.Unsubscribe(this);
        DestroyObject(cell);
    }
}

void CatBusWindow::OnTripIconClicked(int slotIndex) {
    OpenTripWindowAsync(slotIndex).Forget();
}

// The slot can be handed over only once the push has delivered the window; if it delivers none,
// nothing is set up.
Task<> CatBusWindow::OpenTripWindowAsync(int slotIndex) {
    if (!UIManager::HasInstance()) co_return;
    const auto window = co_await UIManager::Instance()->Push<CatBusTripWindow>(WindowIds::CatBusTrip);
    // The trip window may outlive this one's use for it: it holds a handle, never this.
    if (window) {
        window->Setup(slotIndex, [self = Handle(this)](int departed) {
            if (self) self->OnTripDeparted(departed);
        });
    }
}

void CatBusWindow::OnTripDeparted(int slotIndex) {
    // Refresh replaces the icons, so it must come before the lookup; a punch started on the old
    // cell would vanish with it.
    Refresh();
    if (const auto cell = FindTripIconCell(slotIndex)) cell->PlayDepartPunch();
}

void CatBusWindow::TryShowFirstEntryGuide() {
    // Checked before TryConsume, so the one-time flag is not spent when there is no manager to
    // push the guide.
    if (!UIManager::HasInstance()) return;
    // The flag stays unspent, so that the guide comes at the first visit after the tutorial.
    if (GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) return;
    if (FirstEntryGuide::TryConsume(GuideKey)) PushGuide();
}

void CatBusWindow::TryOpenArrivedTripOnEntry() {
    // If another window, such as the guide, is already on top, the trip is not opened over it. Its
    // icon stays in the list to be clicked.
    if (!IsVisible() || !UIManager::HasInstance() || UIManager::Instance()->GetTopWindowId() != WindowId()) return;
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    const int arrived = FindArrivedSlotIndex(*save, CatBusClock::NowEpochSeconds());
    if (arrived >= 0) OpenTripWindowAsync(arrived).Forget();
}

}  // namespace qm
