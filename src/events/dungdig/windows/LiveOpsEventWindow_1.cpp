/*
 * Runs the window of a digging event: it draws the player's saved progress, passes taps on the
 * board to the rules and plays what the rules report back. Showing the window draws the parts that
 * need no board, subscribes to the rules and then loads the scene, whose controller stays null
 * until the load is done. A tap goes to TryDig, which raises the reveal and stage-clear events
 * before it returns; each reveal starts a flight that ends by colouring its silhouette. Flights
 * are kept in a list so that the end of a stage can wait for them. Silhouettes are found by
 * placement serial, used as the index into their list.
 */
#include "events/dungdig/windows/LiveOpsEventWindow_1.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/DungDigData.h"
#include "data/savedata/events/DungDigSaveRecord.h"
#include "data/savedata/events/LiveOpsSaveDomain.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "events/dungdig/DungDigEventLogic.h"
#include "events/dungdig/scene/DungDigSceneController.h"
#include "events/dungdig/scene/DungDigTiming.h"
#include "events/frame/HighestKey.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/windows/LiveOpsEventCells.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "town/bubbles/WorldBubble.h"
#include "ui/collect/FlyingCopy.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr Color FoundSilhouetteColor{1, 1, 1, 1};
constexpr Color HiddenSilhouetteColor{0.4f, 0.4f, 0.4f, 1};
// These only reserve room; a list with more entries simply grows.
constexpr int InitialSilhouetteCapacity = 8;
constexpr int InitialRewardCellCapacity = 4;
constexpr int InitialFlightCapacity = 8;

constexpr const char* DiscoverSfxKey = "UI/LiveOps/1/sfx_poop_discover";
constexpr const char* FlyingSfxKey = "UI/LiveOps/1/sfx_poop_flying";
constexpr const char* ArriveSfxKey = "UI/LiveOps/1/sfx_poop_arrive";

using DungDigTiming::WholeMilliseconds;

DungDigEventLogic& Dig() {
    return GameLogic::DungDig();
}

LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

/// "UI/LiveOps/1/sfx_poop_search_click_01" to "_04", one at random.
std::string DigClickSfxKey() {
    // The upper bound of Range is left out, so 1 to 5 gives 1, 2, 3 or 4. The zero before the
    // number is fixed, which fits single digits only.
    return fmt::format("UI/LiveOps/1/sfx_poop_search_click_0{}", Random::Shared().Range(1, 5));
}

}  // namespace

QM_COMPONENT(LiveOpsEventWindow_1);

// The texts, button and roots read with Optional may be missing, so the methods here test them
// before use.
void LiveOpsEventWindow_1::Bind(Fields& fields) {
    LiveOpsEventWindow::Bind(fields);
    fields.Optional("_completeTxt", _completeTxt);
    fields.Optional("_pristineTxt", _pristineTxt);
    fields.Optional("_clearAllButton", _clearAllButton);
    fields.Optional("_stageSlider", _stageSlider);
    fields.Value("_poopTemplate", _poopTemplate);
    fields.Optional("_poopRoot", _poopRoot);
    fields.Value("_silhouetteCellSize", _silhouetteCellSize);
    fields.Value("_rewardCellTemplate", _rewardCellTemplate);
    fields.Optional("_rewardCellRoot", _rewardCellRoot);
    fields.Value("_flyingPoopTemplate", _flyingPoopTemplate);
    fields.Optional("_flyingPoopRoot", _flyingPoopRoot);
    fields.Value("_flyStartDelay", _flyStartDelay);
    fields.Value("_flyPunchScale", _flyPunchScale);
    fields.Value("_flyPunchDuration", _flyPunchDuration);
    fields.Value("_flyMoveDuration", _flyMoveDuration);
    fields.Value("_flyMoveEase", _flyMoveEase);
    fields.Value("_shovelTemplate", _shovelTemplate);
    fields.Optional("_shovelSweepRoot", _shovelSweepRoot);
    fields.Value("_shovelSweepDuration", _shovelSweepDuration);
    fields.Value("_shovelOffscreenMargin", _shovelOffscreenMargin);
    fields.Value("_shovelSweepEase", _shovelSweepEase);
    fields.Value("_shovelBladeOffsetX", _shovelBladeOffsetX);
}

// The button is subscribed once for the life of the window and released in OnDestroyContent, while
// the rules are subscribed anew for each showing.
void LiveOpsEventWindow_1::OnInitializeContent() {
    if (_clearAllButton) _clearAllButton->OnClick.Subscribe(this, &LiveOpsEventWindow_1::HandleClearAllClicked);
}

void LiveOpsEventWindow_1::OnShowContent() {
    // The board shows through the lower half, so nothing below may show there.
    SetHidesWindowsBelow(true);
    _spawnedSilhouettes.reserve(InitialSilhouetteCapacity);
    _spawnedRewardCells.reserve(InitialRewardCellCapacity);
    _pendingFlyTasks.reserve(InitialFlightCapacity);
    // The controller is still null here, so this has no effect yet; BuildCurrentStage repeats it
    // once the board is in.
    RefreshTokenAmount();
    BuildStageRewardCells();
    RefreshStageSlider();
    RefreshCompleteTxt();
    UpdateClearAllButtonState();
    // Before the first tap: the rules raise everything inside the dig itself.
    SubscribeRules();
    WorldBubbleBase::SetAllBubblesVisible(this, false);
    LoadSceneAsync().Forget();
}

// The rules are let go first, so no new flight or stage clear can begin while the rest is taken
// down. The task lists are emptied next, and the flag is lowered with them so that it does not
// speak of a task that is gone.
void LiveOpsEventWindow_1::OnHideContent() {
    UnsubscribeRules();
    _pendingFlyTasks.clear();
    _activeStageClearTask = {};
    _hasActiveStageClearTask = false;
    SetCloseInteractable(true);
    UnloadScene();
    ClearSilhouettes();
    ClearRewardCells();
    if (_pristineTxt) _pristineTxt->SetActive(false);
    WorldBubbleBase::SetAllBubblesVisible(this, true);
    // The manager itself may be gone already, so it is tested first. If the main window is not in
    // the stack when this one closes, it is pushed back.
    if (UIManager::HasInstance() && !UIManager::Instance()->IsWindowInStack(WindowIds::Main)) {
        Log::Warning("[LiveOpsEventWindow_1] MainWindow missing after close. Restoring.");
        UIManager::Instance()->Push(WindowIds::Main, true, false).Forget();
    }
}

// The rules drop a subscriber that is gone by themselves, so a destroyed window leaves them be.
void LiveOpsEventWindow_1::OnDestroyContent() {
    if (_clearAllButton) _clearAllButton->OnClick.Unsubscribe(this);
}

// The rules' events.

void LiveOpsEventWindow_1::SubscribeRules() {
    // Makes a second call harmless: with two subscriptions, one found piece would start two
    // flights.
    UnsubscribeRules();
    Dig().OnPoopRevealed.Subscribe(this, &LiveOpsEventWindow_1::HandlePoopRevealed);
    Dig().OnStageCleared.Subscribe(this, &LiveOpsEventWindow_1::HandleStageCleared);
    Events().OnTokenChanged.Subscribe(this, &LiveOpsEventWindow_1::HandleTokenChanged);
    Events().OnEventCompleted.Subscribe(this, &LiveOpsEventWindow_1::HandleEventCompleted);
}

void LiveOpsEventWindow_1::UnsubscribeRules() {
    Dig().OnPoopRevealed.Unsubscribe(this, &LiveOpsEventWindow_1::HandlePoopRevealed);
    Dig().OnStageCleared.Unsubscribe(this, &LiveOpsEventWindow_1::HandleStageCleared);
    Events().OnTokenChanged.Unsubscribe(this, &LiveOpsEventWindow_1::HandleTokenChanged);
    Events().OnEventCompleted.Unsubscribe(this, &LiveOpsEventWindow_1::HandleEventCompleted);
}

void LiveOpsEventWindow_1::HandleTokenChanged(int eventIndex) {
    // The event logic reports for other events too, so changes to their tokens are passed over.
    if (eventIndex != EventIndex()) return;
    RefreshTokenAmount();
    UpdateClearAllButtonState();
}

void LiveOpsEventWindow_1::HandlePoopRevealed(int /*stage*/, int placementSerial) {
    // Without a board there is nothing to fly from. The piece gets its found colour later, when
    // BuildCurrentStage reads the save record.
    if (!_sceneController) return;
    _pendingFlyTasks.push_back(PlayPoopFlyAsync(placementSerial, EnsureSequenceToken()));
}

// Takes the current mark off all reward cells, since none is current once the event is complete.
// The text for the clean board is not shown here: the last stage's sweep does that when it ends,
// and BuildCurrentStage does it when the window opens on a completed event.
void LiveOpsEventWindow_1::HandleEventCompleted(int eventIndex) {
    if (eventIndex != EventIndex()) return;
    RefreshStageSlider();
    RefreshCompleteTxt();
    UpdateCurrentStageHighlight();
    if (_sceneController) _sceneController->SetTokenAmountFoldedImmediate(true);
}

// The scene.

Task<> LiveOpsEventWindow_1::LoadSceneAsync() {
    // A board that lands after the window has gone, or after it has gone and come back, is none of this showing's.
    const std::optional<Handle<Scene>> scene = co_await _scene.LoadAsync();
    // An empty optional means the result no longer belongs to this showing and is dropped without
    // a word. An optional that holds a null scene is a load that failed, which is worth a warning.
    if (!scene) co_return;
    if (!*scene) {
        Log::Warning("[LiveOpsEventWindow_1] Failed to load scene.");
        co_return;
    }
    _sceneController = (*scene)->FindComponent<DungDigSceneController>(Inactive::Include);
    if (!_sceneController) {
        Log::Warning("[LiveOpsEventWindow_1] DungDigSceneController not found in scene.");
        co_return;
    }
    _sceneController->OnCellClicked.Subscribe(this, &LiveOpsEventWindow_1::HandleCellClicked);
    BuildCurrentStage();
}

// The controller is set to null before the scene goes, and the other methods test it, so late
// steps find no board instead of a dying one. Unload is called even without a controller, since a
// load may still be running or may have found none.
void LiveOpsEventWindow_1::UnloadScene() {
    if (_sceneController) {
        _sceneController->OnCellClicked.Unsubscribe(this, &LiveOpsEventWindow_1::HandleCellClicked);
        _sceneController->Cleanup();
        _sceneController = nullptr;
    }
    _scene.Unload();
}

// What the window shows.

std::shared_ptr<DungDigSaveRecord> LiveOpsEventWindow_1::ResolveProgress() const {
    return Events().FindProgress<DungDigSaveRecord>(EventIndex());
}

const DungDigStageData* LiveOpsEventWindow_1::FindStageData(int stage) {
    return GameDataContainer::DungDigStagesByStage().Find(stage);
}

// Searches by the cell's own stage number, because a stage without data or a cell that failed to
// spawn makes list positions and stage numbers differ.
Handle<LiveOpsEventRewardCell> LiveOpsEventWindow_1::FindRewardCell(int stage) const {
    for (const auto& cell : _spawnedRewardCells) {
        if (cell && cell->Stage() == stage) return cell;
    }
    return nullptr;
}

// Gives null for an unknown index or an empty path.
SpriteRef LiveOpsEventWindow_1::ResolvePoopSprite(int poopDataIndex) {
    const DungDigPoopData* row = GameDataContainer::DungDigPoopsByIndex().Find(poopDataIndex);
    return row && !row->SpritePath.empty() ? Sprite::Load(row->SpritePath) : nullptr;
}

// Prefers the board's own camera, so that world positions land on the screen where the board is
// drawn.
Handle<Camera> LiveOpsEventWindow_1::ResolveWorldCamera() const {
    const Handle<Camera> anchor = _sceneController ? _sceneController->AnchorCamera() : nullptr;
    return anchor ? anchor : Camera::Main();
}

void LiveOpsEventWindow_1::RefreshTokenAmount() {
    if (!_sceneController) return;
    const GameItem tokens{GameItemType::LiveOpsToken, Events().GetTokenAmount(EventIndex()), EventIndex()};
    _sceneController->SetTokenAmountText(GameItemLogic::GetRichText(tokens));
}

void LiveOpsEventWindow_1::BuildStageRewardCells() {
    ClearRewardCells();
    if (!_rewardCellTemplate || !_rewardCellRoot) return;
    const auto& stages = GameDataContainer::DungDigStagesByStage();
    if (stages.empty()) return;
    // The highest stage number, not the number of rows, ends the loop, so gaps are allowed. With
    // stages 1, 2 and 4 in the data, three cells are made and the one for 4 is marked as last.
    const int lastStage = HighestKey(stages);
    const auto progress = ResolveProgress();
    for (int stage = 1; stage <= lastStage; ++stage) {
        const DungDigStageData* row = stages.Find(stage);
        if (!row) continue;
        const auto cell = _rewardCellTemplate->Instantiate<LiveOpsEventRewardCell>(_rewardCellRoot);
        if (!cell) continue;
        cell->Object().SetActive(true);
        cell->Bind(stage, row->Reward(), {});
        cell->SetAcquired(progress && progress->IsStageCompleted(stage), true);
        cell->SetLastReward(stage == lastStage);
        _spawnedRewardCells.push_back(cell);
    }
    UpdateCurrentStageHighlight();
}

void LiveOpsEventWindow_1::UpdateCurrentStageHighlight() {
    const auto progress = ResolveProgress();
    const int current = progress ? progress->CurrentStage : 1;
    const bool isCompleted = IsEventCompleted();
    for (const auto& cell : _spawnedRewardCells) {
        if (cell) cell->SetCurrent(!isCompleted && cell->Stage() == current);
    }
}

void LiveOpsEventWindow_1::UpdateRewardCellAcquired(int clearedStage) {
    if (const auto cell = FindRewardCell(clearedStage)) cell->SetAcquired(true, true);
}

void LiveOpsEventWindow_1::RefreshStageSlider() {
    const int maxStage = Dig().GetMaxStage();
    const auto progress = ResolveProgress();
    int completed = 0;
    // Each completed stage adds 1, and without progress the loop does not run. With stages 1 to 3
    // done out of 8, the track is filled for 3 of 8.
    for (int stage = 1; progress && stage <= maxStage; ++stage) completed += progress->IsStageCompleted(stage);
    ShowStageTrack(_stageSlider, StageTrackFill(completed, maxStage), false);
}

void LiveOpsEventWindow_1::RefreshCompleteTxt() {
    if (_completeTxt) _completeTxt->SetActive(IsEventCompleted());
}

// The button is hidden, not greyed out, when nothing remains to clear. The answer depends on the
// rules' state, so this is called again after token changes, board changes and a clear-all.
void LiveOpsEventWindow_1::UpdateClearAllButtonState() {
    if (_clearAllButton) _clearAllButton->Object().SetActive(Dig().CanClearRemaining());
}

// Puts the saved state of the current stage on the board, so a stage left half dug comes back as
// it was. Needs the controller; without a layout it warns and leaves the board as it is.
void LiveOpsEventWindow_1::BuildCurrentStage() {
    if (!_sceneController) return;
    const auto progress = ResolveProgress();
    const int stage = progress ? progress->CurrentStage : 1;
    const DungDigStageLayout* layout = Dig().GetStageLayout(stage);
    if (!layout) {
        Log::Warning("[LiveOpsEventWindow_1] Layout missing for stage {}.", stage);
        return;
    }
    const auto record = progress ? progress->FindStage(stage) : nullptr;
    // These spans look into the record's own lists, so the record is held in a local until Setup
    // returns. A stage without a record gives empty spans, that is, an untouched board.
    const std::span<const int> dug = record ? std::span<const int>(record->DugCellIndices) : std::span<const int>();
    const std::span<const int> found =
        record ? std::span<const int>(record->RevealedPoopSerials) : std::span<const int>();
    _sceneController->Setup(layout, dug, found);
    // A completed event shows the board with no silhouettes, the text for a clean board and the
    // token amount folded away. Otherwise the row is built from the layout and the record.
    if (IsEventCompleted()) {
        ClearSilhouettes();
        if (_pristineTxt) _pristineTxt->SetActive(true);
        _sceneController->SetTokenAmountFoldedImmediate(true);
    } else {
        if (_pristineTxt) _pristineTxt->SetActive(false);
        RefreshSilhouettes(*layout, record.get());
    }
    RefreshStageSlider();
    RefreshTokenAmount();
}

// Replaces the whole row with one silhouette for each placement, in layout order.
// ApplySilhouetteRevealed and the flights use the placement serial as the index into this list, so
// that order must match the serials. A null record shows all pieces as still hidden.
void LiveOpsEventWindow_1::RefreshSilhouettes(const DungDigStageLayout& layout, const DungDigStageSaveRecord* record) {
    ClearSilhouettes();
    if (!_poopTemplate || !_poopRoot) return;
    for (const DungDigPoopPlacement& placement : layout.Placements) {
        const auto silhouette = _poopTemplate->Instantiate<Image>(_poopRoot);
        if (!silhouette) {
            // An empty entry keeps the place, so the silhouettes after it do not slip to the wrong
            // serial.
            _spawnedSilhouettes.push_back(nullptr);
            continue;
        }
        silhouette->SetSprite(ResolvePoopSprite(placement.PoopDataIndex));
        // The footprint in cells sets the size: 2 by 3 cells at 70 each make 140 by 210.
        if (UIRect* rect = UIRect::Of(silhouette->Object()))
            rect->SetSize({placement.Width * _silhouetteCellSize, placement.Height * _silhouetteCellSize});
        const bool isFound = record && std::ranges::find(record->RevealedPoopSerials, placement.Serial) !=
                                           record->RevealedPoopSerials.end();
        silhouette->SetColor(isFound ? FoundSilhouetteColor : HiddenSilhouetteColor);
        if (const auto button = silhouette->Object().GetComponent<Button>()) {
            // The handler holds a handle to its silhouette, not an index, and the tooltip does
            // nothing if that silhouette is gone by then.
            button->OnClick.Subscribe(this,
                                      [this, target = silhouette] { ShowSilhouetteTooltipAsync(target).Forget(); });
        }
        _spawnedSilhouettes.push_back(silhouette);
    }
}

// The row may have been cleared or rebuilt since the flight began, so a serial outside the list or
// an empty entry is ignored.
void LiveOpsEventWindow_1::ApplySilhouetteRevealed(int placementSerial) {
    if (placementSerial < 0 || placementSerial >= std::ssize(_spawnedSilhouettes)) return;
    if (const auto& silhouette = _spawnedSilhouettes[placementSerial]) silhouette->SetColor(FoundSilhouetteColor);
}

void LiveOpsEventWindow_1::ClearSilhouettes() {
    DestroyObjects(_spawnedSilhouettes);
}

void LiveOpsEventWindow_1::ClearRewardCells() {
    DestroyObjects(_spawnedRewardCells);
}

Task<> LiveOpsEventWindow_1::ShowSilhouetteTooltipAsync(Handle<Image> silhouette) {
    if (!silhouette) co_return;
    const UIRect* rect = UIRect::Of(silhouette->Object());
    // The tooltip is placed at the silhouette's own origin on the screen, or at zero if it has no
    // rect.
    const Vec2 anchor = rect ? rect->LocalToScreen(Vec2(0)) : Vec2(0);
    co_await ShowTooltipAsync(Localize("UI/LiveOpsEvent/1/FindAllPoops"), anchor);
}

// Digging and the flights of found pieces.

void LiveOpsEventWindow_1::HandleCellClicked(int cellIndex) {
    // Must come before TryDig, because flights start inside it and, with a start delay of 0, may
    // reach their first sound there.
    _batchSfxDiscoverPlayed = _batchSfxFlyingPlayed = _batchSfxArrivePlayed = false;
    PlaySfx(DigClickSfxKey());
    // The flights and the stage clear have started by the time this returns.
    const DungDigDigResult result = Dig().TryDig(cellIndex);
    // Tested only after the dig, which counts with or without a board to show it.
    if (!_sceneController) return;
    if (result != DungDigDigResult::Failed) {
        _sceneController->PlayDigAsync(cellIndex, EnsureSequenceToken()).Forget();
    } else if (Events().GetTokenAmount(EventIndex()) <= 0) {
        _sceneController->PlayTokenAmountInsufficientFeedback();
    }
}

// The flag is passed by reference and shared by the flights of one batch. If one fill sends off
// five pieces, the first to get here plays the sound and the other four stay silent.
void LiveOpsEventWindow_1::PlayBatchSfx(bool& played, const char* key) {
    if (played) return;
    played = true;
    PlaySfx(key);
}

// Lays the copy over the piece on the board by taking two opposite corners from world to screen to
// the root's local space. For a centre at (2, 1) and a size of (2, 1) the corners are (1, 0.5) and
// (3, 1.5); at 100 local units to one world unit the copy becomes 200 by 100. The absolute value
// keeps the size positive if an axis is turned round. The caller must have tested the flying root.
void LiveOpsEventWindow_1::PlaceOverWorldPiece(FlyingCopy& flying, Vec3 worldCenter, Vec2 worldSize) const {
    const Handle<Camera> camera = ResolveWorldCamera();
    if (!camera || !flying.Rect()) return;
    const Vec2 center(worldCenter);
    const auto toLocal = [&](Vec2 world) { return _flyingPoopRoot->ScreenToLocal(camera->WorldToScreenPoint(world)); };
    const Vec2 low = toLocal(center - worldSize * 0.5f);
    const Vec2 high = toLocal(center + worldSize * 0.5f);
    flying.PlaceAt(camera->WorldToScreenPoint(center), glm::abs(high - low));
}

// Lifts a found piece off the board, punches it up, flies it to its silhouette and colours that
// silhouette. If a part needed for the flight is missing, the silhouette is coloured at once, so a
// find still shows. A cancel leaves by exception and colours nothing.
Task<> LiveOpsEventWindow_1::PlayPoopFlyAsync(int placementSerial, CancellationToken token) {
    if (_flyStartDelay > 0) co_await DelayUnscaled(WholeMilliseconds(_flyStartDelay), token);
    if (!_sceneController) co_return ApplySilhouetteRevealed(placementSerial);
    // Asked for only after the start delay, so the piece stays on the board until its flight
    // begins.
    const std::optional<DungDigPoopFlyCue> cue = _sceneController->RemovePoopForFly(placementSerial);
    if (!cue) co_return ApplySilhouetteRevealed(placementSerial);
    if (!_flyingPoopTemplate || !_flyingPoopRoot) co_return ApplySilhouetteRevealed(cue->PlacementSerial);

    const auto image = _flyingPoopTemplate->Instantiate<Image>(_flyingPoopRoot);
    if (!image) co_return ApplySilhouetteRevealed(cue->PlacementSerial);
    // Without a sprite in the cue, the template keeps its own picture and colour.
    if (cue->Sprite) {
        image->SetSprite(cue->Sprite);
        image->SetColor(Colors::White);
    }
    // A cancelled flight takes its copy with it.
    FlyingCopy flying(image, _flyingPoopRoot);
    PlaceOverWorldPiece(flying, cue->WorldPos, cue->WorldSize);

    PlayBatchSfx(_batchSfxDiscoverPlayed, DiscoverSfxKey);
    // The punch takes the amount added to the normal scale, so a setting of 2 becomes 1.
    Tween::PunchScale(image->Object(), _flyPunchScale - 1, _flyPunchDuration, 6, 0.5f).SetUnscaled();
    // The float 0.3 lies just above 0.3, so rounding up makes this wait 301 milliseconds, and the
    // move does not start before the punch has had its full time.
    co_await DelayUnscaled(WholeMilliseconds(_flyPunchDuration), token);

    // With no silhouette to fly to, both stay zero, and the copy shrinks to nothing at its anchor.
    Vec2 targetPosition{0};
    Vec2 targetSize{0};
    const bool hasSlot = placementSerial >= 0 && placementSerial < std::ssize(_spawnedSilhouettes) &&
                         _spawnedSilhouettes[cue->PlacementSerial];
    if (hasSlot) {
        if (const UIRect* slot = UIRect::Of(_spawnedSilhouettes[cue->PlacementSerial]->Object())) {
            targetSize = slot->Size();
            // The slot and the copy have different parents, so the position goes through screen
            // space. It is read only now, after the delay and the punch, to aim at where the slot
            // stands at take-off.
            targetPosition = flying.ToAnchored(slot->LocalToScreen(Vec2(0)));
        }
    }
    PlayBatchSfx(_batchSfxFlyingPlayed, FlyingSfxKey);
    if (const Handle<UIRect> rect = flying.Rect()) {
        Tween::AnchoredMove(rect, targetPosition, _flyMoveDuration).SetEase(_flyMoveEase).SetUnscaled();
        Tween::Resize(rect, targetSize, _flyMoveDuration).SetEase(_flyMoveEase).SetUnscaled();
    }
    co_await DelayUnscaled(WholeMilliseconds(_flyMoveDuration), token);

    PlayBatchSfx(_batchSfxArrivePlayed, ArriveSfxKey);
    // The colour changes only on landing, as the copy goes away, so the silhouette seems to be
    // filled by the arriving piece.
    ApplySilhouetteRevealed(cue->PlacementSerial);
}

}  // namespace qm
