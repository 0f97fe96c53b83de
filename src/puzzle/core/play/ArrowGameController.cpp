/*
 * Turns what the arrows report into the state of the session, and passes it on as events. Arrows
 * are bound one frame after the start and again at each rebuild; from then on their escapes and
 * collisions arrive in the handlers here. The handlers write to the session first and raise events
 * afterwards, so listeners read the new state. Colours are worked out from the session's failed
 * and hinted arrows and from whether a failed arrow's way is clear, which is why they are applied
 * again after an escape. Without a session, escapes still count towards the win, but collisions
 * only make a sound.
 */
#include "puzzle/core/play/ArrowGameController.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "logic/GameLogic.h"
#include "logic/pass/BuffLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/arrows/ArrowSpawner.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"

namespace qm {
namespace {

constexpr std::string_view ArrowHitSfxKeys[] = {"CorePlay/sfx_arrow_click_01", "CorePlay/sfx_arrow_click_02",
                                                "CorePlay/sfx_arrow_click_03"};
constexpr std::string_view ArrowMissSfxKey = "CorePlay/sfx_arrow_click_miss";

}  // namespace

void PlayArrowHitSfx() {
    PlaySfx(Random::Shared().Pick(ArrowHitSfxKeys));
}

QM_COMPONENT(ArrowGameController);

void ArrowGameController::Bind(Fields& fields) {
    fields.Required("_spawner", _spawner);
}

Routine ArrowGameController::BindArrowsOnceSpawned() {
    // The clock starts at 0, so without this the idle time could seem long past and a hint be
    // offered at once.
    RestartHintClock();
    co_await NextFrame();
    RefreshArrowBindings();
}

void ArrowGameController::ApplySession(ArrowSessionRef session) {
    if (session) _session = std::move(session);
}

// The session goes in first, because the binding skips the arrows that it lists as removed.
// Listeners are told last, when the count and the colours already fit it. An empty session keeps
// the current one.
void ArrowGameController::RebuildFromSession(ArrowSessionRef session, bool respawn) {
    ApplySession(std::move(session));
    if (respawn) _spawner->SpawnAll();
    RefreshArrowBindings();
    OnSessionApplied.Raise();
    OnLifeChanged.Raise(CurrentFailCount());
}

const std::vector<Handle<ArrowCore>>& ArrowGameController::SpawnedArrows() const {
    return _spawner->SpawnedArrows();
}

int ArrowGameController::DrawingInCount() const {
    return static_cast<int>(std::ranges::count_if(
        SpawnedArrows(), [](const Handle<ArrowCore>& arrow) { return arrow && arrow->IsPlayingSpawnReveal(); }));
}

void ArrowGameController::RefreshArrowBindings() {
    _remainingArrowCount = 0;
    for (const auto& arrow : SpawnedArrows()) {
        // Arrows that have already escaped in this session are neither counted nor listened to.
        // With 10 arrows of which 3 are removed, the count comes to 7.
        if (!arrow || (_session && _session->RemovedArrowIds().contains(arrow->ArrowId()))) continue;
        ++_remainingArrowCount;
        arrow->OnEscapeConfirmed.Subscribe(this, &ArrowGameController::HandleEscape);
        arrow->OnCollisionConfirmed.Subscribe(this, &ArrowGameController::HandleCollision);
        arrow->OnSpawnRevealCompleted.Subscribe(this, &ArrowGameController::HandleDrawnIn);
    }
    ApplyPersistentColors();
}

void ArrowGameController::HandleDrawnIn(Handle<ArrowCore> arrow) {
    // Each arrow reports here once. The colours wait for the last report, when the count below
    // falls to 0.
    arrow->OnSpawnRevealCompleted.Unsubscribe(this);
    // While arrows are drawn in they block nothing, so whether a failed arrow's way is clear is told once all are in.
    if (DrawingInCount() == 0) {
        Log::Debug("[ArrowGameController] Every arrow is drawn in and takes a tap");
        ApplyPersistentColors();
    }
}

void ArrowGameController::HandleEscape(Handle<ArrowCore> arrow) {
    // Dropping all three subscriptions first means that an arrow on its way out can neither be
    // counted twice nor cost a heart.
    arrow->OnEscapeConfirmed.Unsubscribe(this);
    arrow->OnCollisionConfirmed.Unsubscribe(this);
    arrow->OnSpawnRevealCompleted.Unsubscribe(this);
    PlayArrowHitSfx();
    // Recorded before the hint state is looked at, since this also erases the arrow's failure and
    // hint.
    if (_session) _session->RecordEscape(arrow->ArrowId());

    RestartHintClock();
    if (arrow == _hintPresentationTargetArrow) StopHintPresentation();
    ApplyPersistentColors();
    TrackHintAvailability();
    // Raised even when the offer has not changed, because the escape may have taken the hinted
    // arrow off the board.
    OnHintStateChanged.Raise();

    OnArrowEscaped.Raise(arrow);
    // The escape of the last arrow is announced before the win.
    if (--_remainingArrowCount <= 0) OnLevelClear.Raise();
}

// The checks run from the cases that cost nothing to the one that takes a heart. Outside a level,
// with infinite life or when the tutorial ignores the collision, nothing is recorded and no event
// is raised.
void ArrowGameController::HandleCollision(Handle<ArrowCore> arrow, Handle<ArrowCore> hitArrow) {
    PlaySfx(ArrowMissSfxKey);
    const int hitId = hitArrow ? hitArrow->ArrowId() : -1;
    if (!IsLevelSession()) return;
    // `erase` both tests the mark and uses it up. As it stands before the check for infinite life,
    // the mark is spent there as well.
    if (_catLaunchedArrowIds.erase(arrow->ArrowId()))
        return Log::Debug("[ArrowGameController] Arrow {} ran into {}, sent by the board cat: no heart",
                          arrow->ArrowId(), hitId);
    if (_session->IsInfiniteLife()) return;
    if (GameLogic::TutorialProgress().ShouldIgnoreLevelCoreCollision(_session.get())) return;
    // An arrow that has failed before still raises the collision event, so that listeners can show
    // it, but the count stays and `OnLifeChanged` is silent.
    if (IsFailedArrow(*arrow)) {
        Log::Debug("[ArrowGameController] Arrow {} ran into {} again: no heart", arrow->ArrowId(), hitId);
        return OnArrowCollisionFailed.Raise(arrow, hitArrow, CurrentFailCount());
    }

    // Comes before the events, so the count they carry includes this collision: the first one
    // gives 1.
    _session->RecordCollision(arrow->ArrowId());
    Log::Debug("[ArrowGameController] Arrow {} ran into {}: a heart goes, {} of {} gone", arrow->ArrowId(), hitId,
               CurrentFailCount(), MaxLife());
    OnArrowCollisionFailed.Raise(arrow, hitArrow, CurrentFailCount());
    OnLifeChanged.Raise(CurrentFailCount());
    if (_session->IsGameOver()) OnGameOver.Raise();
}

int ArrowGameController::MaxLife() const {
    return _session && !_session->IsInfiniteLife() ? _session->MaxLife() : 0;
}

int ArrowGameController::CurrentFailCount() const {
    return _session && !_session->IsInfiniteLife() ? _session->CurrentFailCount() : 0;
}

void ArrowGameController::SetInfiniteLife(bool isInfiniteLife) {
    if (!_session) return;
    _session->SetInfiniteLife(isInfiniteLife);
    // `MaxLife` and `CurrentFailCount` change their answers with this setting, so listeners are
    // made to read the session again.
    OnSessionApplied.Raise();
}

void ArrowGameController::RegisterCatLaunchedArrow(int arrowId) {
    // Negative ids name no arrow. Registering one twice still frees only one collision.
    if (arrowId >= 0) _catLaunchedArrowIds.insert(arrowId);
}

void ArrowGameController::Revive() {
    if (_session) _session->ResetFailCount();
    OnLifeChanged.Raise(0);
}

bool ArrowGameController::IsFailedArrow(const ArrowCore& arrow) const {
    return IsLevelSession() && _session->FailedArrowIds().contains(arrow.ArrowId());
}

bool ArrowGameController::IsHintedArrow(const ArrowCore& arrow) const {
    return _session && _session->HintedArrowIds().contains(arrow.ArrowId());
}

bool ArrowGameController::IsFreedFailedArrow(const ArrowCore& arrow) const {
    // Red says that the way is blocked; once what blocked it has gone, it would tell the player a lie.
    return IsFailedArrow(arrow) && !IsHintedArrow(arrow) && arrow.IsObstacle() && arrow.WouldEscape();
}

std::optional<Color> ArrowGameController::TryGetPersistentArrowColor(const ArrowCore& arrow) const {
    // None has two meanings here: the session has no colour for the arrow, or a failed arrow is
    // free again. `RefreshPersistentArrowVisual` tells them apart.
    if (!_session || IsFreedFailedArrow(arrow)) return std::nullopt;
    return _session->PersistentColor(arrow.ArrowId());
}

void ArrowGameController::RefreshPersistentArrowVisual(ArrowCore& arrow) const {
    // A colour never brings back an arrow that a lost level has faded out.
    const float alpha = arrow.GetVisualColor().A;
    // An arrow with a lasting colour takes it, and a freed one is set back, as it would otherwise
    // stay red. Any other keeps the colour it has.
    if (const auto color = TryGetPersistentArrowColor(arrow)) {
        arrow.SetVisualColor(color->WithAlpha(alpha));
    } else if (IsFreedFailedArrow(arrow)) {
        arrow.SetVisualColor(arrow.OriginalColor().WithAlpha(alpha));
    }
    arrow.SetHintedLook(IsHintedArrow(arrow));
}

void ArrowGameController::ApplyPersistentColors() {
    // `OnDestroy` also leads here through `StopHintPresentation`, when there may be no spawner.
    if (!_spawner) return;
    for (const auto& arrow : SpawnedArrows()) {
        if (arrow) RefreshPersistentArrowVisual(*arrow);
    }
}

int ArrowGameController::ResolveLevelClearRewardAmount() const {
    const bool isHard = IsLevelSession() && _session->DifficultyType() == DifficultyType::Hard;
    // A session that is not a level earns the plain reward. The bonus is applied to either amount.
    return GameLogic::Buff().ApplyLevelClearCoinBonus(isHard ? LevelDifficultyPolicy::RichClearReward
                                                             : LevelDifficultyPolicy::PlainClearReward);
}

int ArrowGameController::ResolveCatPlayActionRewardAmount(int catPlayActionId) {
    const CatPlayActionData* play = GameDataContainer::CatPlayActionsByIndex().Find(catPlayActionId);
    // An unknown id pays 1, while a known one never pays less than 0: an amount of -5 becomes 0.
    return play ? std::max(play->SuccessRewardAmount, 0) : 1;
}

void ArrowGameController::RecordLevelSuccess() {
    PlayerSaveData* save = FindCurrentSave();
    // The policy is asked only when there is a save and a level, and the save is marked only when
    // it returns true.
    if (save && IsLevelSession() && LevelDifficultyPolicy::TryRecordLevelSuccess(*save, _session->LevelTypeIndex()))
        save->MarkDirty();
}

void ArrowGameController::RecordLevelFailure() {
    PlayerSaveData* save = FindCurrentSave();
    if (save && _session && LevelDifficultyPolicy::TryRecordLevelFailure(_session->LevelTypeIndex())) save->MarkDirty();
}

}  // namespace qm
