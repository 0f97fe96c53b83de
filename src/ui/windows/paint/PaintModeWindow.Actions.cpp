/*
 * Carries out what the paint mode's buttons ask for: closing, applying a fixed or random colour,
 * taking a roll back, and opening the extractor, the shop or the guide. A paint job runs from the
 * apply button through a confirm dialog to an Apply coroutine, which asks the workshop logic to
 * change the save and then hands the result to a Handle method that updates the window's own
 * state. _isConfirming is held from before the dialog opens until it is answered, and the other
 * button handlers return early while it is set. The object is remembered by instance id across
 * each wait and compared with the selection afterwards.
 */
#include "ui/windows/paint/PaintModeWindow.h"

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "logic/text/LocalizeExtensions.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/ITownPlacement.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "town/visuals/ITownObjectVisual.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/shop/ResourceShopWindow.h"

namespace qm {

void PaintModeWindow::OnCloseButtonClicked() {
    if (_isConfirming) return;
    // A random colour that is already saved stays in Previewing so that it can be rolled again.
    // Nothing unsaved is on show then, so closing goes on to drop the selection.
    const bool isAwaitingRepaint = _viewState == ViewState::Previewing && _previewPaletteId == RandomPaletteIndex &&
                                   _savedColor.PaletteIndex == RandomPaletteIndex;
    // Each tap steps back one level: an unsaved preview returns to Selected, a selection returns
    // to Unselected, and only from there does the window close.
    if (_viewState == ViewState::Previewing && !isAwaitingRepaint) {
        RestorePreview();
        return SetViewState(ViewState::Selected);
    }
    if (_viewState != ViewState::Unselected) return OnGroundTapped();
    // The exchange makes a second tap during the close do nothing; OnShow and a failed close clear
    // the flag.
    if (std::exchange(_isClosing, true) || !UIManager::HasInstance()) return;
    CloseAsync().Forget();
}

Task<> PaintModeWindow::CloseAsync() {
    // The mode itself, and not what was pushed over it before the close had its turn, as a preview from its shop.
    co_await UIManager::Instance()->Close(Handle<UIWindow>(this));
    // A close that found it gone from the stack leaves it on screen, and the next tap on the button tries again.
    if (IsAlive() && IsVisible()) _isClosing = false;
}

void PaintModeWindow::OnApplyButtonClicked() {
    // The preview id is optional because the random choice is itself a value, so an empty one
    // means that no colour is on trial.
    if (!_previewPaletteId || _isConfirming || !_selectedInstanceId) return;
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    const int target = *_previewPaletteId;
    const bool isRandom = target == RandomPaletteIndex;
    const int cost = isRandom ? PaintWorkshopLogic::RandomPaintCost : PaintWorkshopLogic::CalculatePaintCost(target);
    // The way back to grey is free, so it needs no paint in hand.
    if (!isRandom && cost < 1) return ShowApplyConfirmAsync(*_selectedInstanceId, target, cost, false).Forget();
    // A random roll always gets here, whatever its price; a cost equal to the paint in hand
    // passes.
    if (save->Currency().Paint() < cost) return ShowInsufficientPaintAsync().Forget();
    ShowApplyConfirmAsync(*_selectedInstanceId, target, cost, isRandom).Forget();
}

// Takes the object and colour by value, as the coroutine and the handlers it leaves behind outlive
// the caller's variables.
Task<> PaintModeWindow::ShowApplyConfirmAsync(std::string instanceId, int target, int cost, bool isRandom) {
    // Set before the first wait, so a second tap while the dialog is loading is ignored.
    _isConfirming = true;
    const std::string term = isRandom ? "UI/PaintWorkshop/RandomApplyConfirm" : "UI/PaintWorkshop/ApplyConfirm";
    const auto dialog =
        co_await ConfirmWindow::TryOpenAsync(ReplaceLocalizeWithJosa(Localize(term), "NAME", SelectedName()));
    // With no dialog there is no answer to wait for, so the flag must be cleared here or the
    // buttons would stay dead.
    if (!dialog) {
        _isConfirming = false;
        co_return;
    }
    dialog->SetSingleConfirmMode(false);
    dialog->SetConfirmButtonText(ResolveCostText(cost));
    dialog->SetLowOnScreen(true);  // The piece it asks about stays in view above the card.
    // The dialog acts on the object it was opened for, whatever is selected by the time it is answered.
    dialog->OnConfirmClicked.Subscribe(this, [this, instanceId, target, isRandom] {
        // The flag stays set on this path; the Apply coroutine clears it once the dialog has been
        // popped.
        isRandom ? ApplyRandomAsync(instanceId).Forget() : ApplyPaintAsync(instanceId, target).Forget();
    });
    dialog->OnCancelClicked.Subscribe(this, [this] { _isConfirming = false; });
}

Task<> PaintModeWindow::ShowInsufficientPaintAsync() {
    _isConfirming = true;
    const auto dialog = co_await ConfirmWindow::TryOpenAsync(Localize("UI/PaintWorkshop/InsufficientPaint"));
    if (!dialog) {
        _isConfirming = false;
        co_return;
    }
    dialog->SetSingleConfirmMode(false);
    dialog->SetConfirmButtonText(Localize("UI/PaintWorkshop/GoToExtractor"));
    dialog->OnConfirmClicked.Subscribe(this, [this] {
        // Cleared before the extractor opens, so the mode answers taps again when the player comes
        // back.
        _isConfirming = false;
        OpenExtractorAfterDialogAsync().Forget();
    });
    dialog->OnCancelClicked.Subscribe(this, [this] { _isConfirming = false; });
}

Task<> PaintModeWindow::OpenExtractorAfterDialogAsync() {
    // The dialog has to leave the stack first, so that the extractor is pushed over the mode and
    // not over the question.
    co_await ConfirmWindow::PopIfTopAsync();
    if (UIManager::HasInstance()) co_await UIManager::Instance()->Push(WindowIds::FlowerExtractor, true, false);
}

Task<> PaintModeWindow::ApplyPaintAsync(std::string instanceId, int target) {
    // What the player confirmed was of this save: another that took its place meanwhile is not acted on.
    const HeldSave held = HeldSave::Current();
    co_await ConfirmWindow::PopIfTopAsync();
    _isConfirming = false;
    PlayerSaveData* save = held.Find();
    // A selection that changed during the wait ends the job before any paint is spent.
    if (!save || _selectedInstanceId != instanceId) co_return;
    const PaintResult result = GameLogic::PaintWorkshop().TryPaint(*save, instanceId, target);
    switch (result.Outcome) {
        case PaintOutcome::Applied: co_return HandlePaintApplied(target);
        // The preview is left as it is, so the chosen colour is still on trial after a trip to the
        // extractor.
        case PaintOutcome::InsufficientPaint: co_return ShowInsufficientPaintAsync().Forget();
        // No change and any other failure both leave the switch and drop the preview below.
        case PaintOutcome::NoChange: break;
        default:
            Log::Warning("[PaintModeWindow] TryPaint 실패: {} instanceId={}, target={}", result.Outcome, instanceId,
                         target);
    }
    RestorePreview();
    SetViewState(ViewState::Selected);
}

void PaintModeWindow::HandlePaintApplied(int target) {
    // The saved colour and the preview are settled first, because the refreshes below read them to
    // choose the marked chip and the button's state.
    _savedColor = PaintColorRef(target);
    _previewPaletteId.reset();
    // A fixed colour ends a series of rolls, so there is nothing left to go back to.
    _revertCandidate.reset();
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>())
        visual->UpdateSavedPalette(_selectedLayer, _selectedOrigin, _savedColor);
    RefreshRandomOptionCell();
    RefreshOptionCellSelection();
    RefreshResourcePanel();
    PaintWorkshopRedDotService::SyncFromBalances();
    SetViewState(ViewState::Selected);
    PlayPaintAppliedCelebration();
    TrackPaintApply(target);
}

Task<> PaintModeWindow::ApplyRandomAsync(std::string instanceId) {
    const HeldSave held = HeldSave::Current();
    co_await ConfirmWindow::PopIfTopAsync();
    _isConfirming = false;
    PlayerSaveData* save = held.Find();
    if (!save || _selectedInstanceId != instanceId) co_return;
    const PaintResult result = GameLogic::PaintWorkshop().TryPaintRandom(*save, instanceId);
    if (result.Outcome == PaintOutcome::InsufficientPaint) co_return ShowInsufficientPaintAsync().Forget();
    if (result.Outcome != PaintOutcome::Applied) {
        Log::Warning("[PaintModeWindow] 무작위 염색 실패: {}, instanceId={}", result.Outcome, instanceId);
        co_return RestorePreview();
    }
    // The roll itself is made by the workshop logic; the window learns the resulting colour only
    // from the result.
    HandleRandomApplied(result.Applied);
}

void PaintModeWindow::HandleRandomApplied(const PaintColorRef& applied) {
    StopRandomPreview();
    // A series of rolls keeps the colour from before the first.
    if (!_revertCandidate) _revertCandidate = _savedColor;
    _savedColor = applied;
    // The random choice stays on trial after the roll, which keeps the apply button up for another
    // one.
    _previewPaletteId = RandomPaletteIndex;
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>())
        visual->UpdateSavedPalette(_selectedLayer, _selectedOrigin, applied);
    RefreshRandomOptionCell();
    RefreshOptionCellSelection();
    SetViewState(ViewState::Previewing);
    RefreshResourcePanel();
    PaintWorkshopRedDotService::SyncFromBalances();
    PlayPaintAppliedCelebration();
    TrackPaintApply(applied.PaletteIndex);
}

void PaintModeWindow::OnRevertButtonClicked() {
    PlayerSaveData* save = FindCurrentSave();
    // The candidate exists only after a roll on the current selection; selecting another object or
    // clearing the selection drops it.
    if (!_revertCandidate || !_selectedInstanceId || !save || _isConfirming) return;
    StopRandomPreview();
    // Copied out, since the optional is reset before the last use.
    const PaintColorRef candidate = *_revertCandidate;
    // A refusal leaves the saved colour and the candidate as they were.
    if (!GameLogic::PaintWorkshop().TryRevertColor(*save, *_selectedInstanceId, candidate)) return;
    _savedColor = candidate;
    _revertCandidate.reset();
    _previewPaletteId.reset();
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>())
        visual->UpdateSavedPalette(_selectedLayer, _selectedOrigin, candidate);
    // The random chip is built from the saved colour, so it has to follow the revert.
    RefreshRandomOptionCell();
    RefreshOptionCellSelection();
    SetViewState(ViewState::Selected);
}

void PaintModeWindow::OnExtractorButtonClicked() {
    if (_isConfirming || !UIManager::HasInstance()) return;
    UIManager::Instance()->Push(WindowIds::FlowerExtractor, true, false).Forget();
}

void PaintModeWindow::OnPaintShopButtonClicked() {
    if (_isConfirming) return;
    ResourceShopWindow::OpenPaintAsync().Forget();
}

// The sound plays in any case; the firework needs a place, taken from the live object or, failing
// that, from the cell of its origin.
void PaintModeWindow::PlayPaintAppliedCelebration() const {
    PlaySfx(PaintAppliedCelebrationSfxKey);
    std::optional<Vec2> position;
    if (const auto registry = SceneServices::TryGet<ITileObjectRegistry>(); registry && _selectedInstanceId) {
        for (const auto& tileObject : registry->GetAllTileObjects()) {
            if (tileObject && tileObject->TileInstanceId() == *_selectedInstanceId) {
                position = Vec2(tileObject->Object().Position());
                break;
            }
        }
    }
    if (!position) {
        if (const auto town = SceneServices::TryGet<ITownPlacement>())
            position = Vec2(town->CellToWorld(_selectedOrigin));
    }
    if (!position) return;
    if (const auto particles = TownWorldParticleSystem::FindOrCreateInstance()) particles->PlayFirework(*position);
}

void PaintModeWindow::TrackPaintApply(int palette) const {
    // Without a save the event reports level 1.
    const PlayerSaveData* save = FindCurrentSave();
    Analytics::Track(AnalyticsEvents::PaintApply(_selectedTileObjectId, palette, palette == PaintPaletteIds::Grayscale,
                                                 save ? save->Level() : 1));
}

void PaintModeWindow::TryPushFirstEntryGuide() const {
    // During the first-launch tutorial this returns before TryConsume is called, so the guide is
    // not asked for on that visit.
    if (!UIManager::HasInstance() || GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) return;
    if (FirstEntryGuide::TryConsume(PaintWorkshopGuideKey)) PushGuide();
}

void PaintModeWindow::PushGuide() {
    if (UIManager::HasInstance())
        UIManager::Instance()->Push(WindowIds::Guide, PaintWorkshopGuideWindowPrefab, true, false).Forget();
}

}  // namespace qm
