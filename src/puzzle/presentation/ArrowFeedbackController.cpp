/*
 * Shows the player that an arrow has failed, and plays the closing sequence of a lost level. A
 * collision colours the failed arrow, flashes the one it hit and, if it cost a life that was not
 * the last, nudges the camera and blinks the frame. `_lastKnownFailedCount` tells a new loss from
 * a repeated report, and `_failureFeedbackVisualVersion` retires a blink once a newer one or a
 * reset comes. Initialize has to run first, as it supplies the game and camera controllers that
 * the rest relies on.
 */
#include "puzzle/presentation/ArrowFeedbackController.h"

#include <utility>

#include "app/sound/SoundManager.h"
#include "engine/Time.h"
#include "engine/render/draw/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/presentation/ArrowCameraController.h"

namespace qm {
namespace {

constexpr float NatureFailureCameraNudgeDistance = 0.22f;
constexpr float NatureFailureCameraNudgeDurationSeconds = 0.1f;
constexpr float NatureFailureFrameBlinkIntervalSeconds = 0.2f;
// Each repeat is one interval shown and one hidden, so the whole blink lasts 3 * 2 * 0.2 = 1.2 s.
constexpr int NatureFailureFrameBlinkRepeatCount = 3;
constexpr float NatureHitArrowFlashStepDurationSeconds = 0.5f;
constexpr float NatureFinalFailureArrowShrinkDurationSeconds = 0.2f;
constexpr float NatureFinalFailureCameraCenterMoveDurationSeconds = 0.28f;
constexpr float NatureFinalFailureCameraZoomDurationSeconds = 2;
// Scales the ortho size, so the view ends three times as close unless the cat needs more room.
constexpr float NatureFinalFailureCameraZoomScale = 1.f / 3;
constexpr float NatureFinalFailureCatPreviewScaleMultiplier = 1.2f;
constexpr std::string_view LevelFailedZoomSfxKey = "CorePlay/sfx_arrow_levelfailed_zoom";
constexpr Color FailureColor = ArrowGameSession::NatureFailureArrowColor;

}  // namespace

QM_COMPONENT(ArrowFeedbackController);

void ArrowFeedbackController::Bind(Fields& fields) {
    fields.Required("_board", _board);
}

void ArrowFeedbackController::Initialize(Handle<ArrowGameController> gameController,
                                         Handle<ArrowCameraController> cameraController) {
    _gameController = std::move(gameController);
    _cameraController = std::move(cameraController);
    const auto previews = Object().OwningScene()->FindComponents<ICenterCatPreview>(Inactive::Include);
    // Inactive previews count too, and the first one found is used. With none, the cat's parts of
    // the effects are skipped.
    _catPreview = previews.empty() ? nullptr : previews.front();
    ResetState();
    // Comes after ResetState, which sets the count to zero. In a session that already has two
    // failures, a collision reported with a count of 2 is then not taken for a lost life.
    _lastKnownFailedCount = _gameController ? _gameController->CurrentFailCount() : 0;
}

void ArrowFeedbackController::ResetState() {
    // A blink still running sees the new version at its next repeat and stops.
    ++_failureFeedbackVisualVersion;
    _lastFailedNatureArrow = nullptr;
    _lastKnownFailedCount = 0;
    _isEndingSequenceInProgress = false;
    StopAllEffects();
    if (_catPreview) _catPreview->ResetPreviewTransformState();
}

void ArrowFeedbackController::StopAllEffects() {
    // The map is emptied before the flashes are stopped, so the loop walks a separate copy that
    // nothing else can change.
    for (const auto& [arrowId, flash] : std::exchange(_flashes, {})) flash.Fade.Stop();
}

bool ArrowFeedbackController::IsLevel() const {
    return _gameController && _gameController->IsLevelSession();
}

// A colour that the game keeps for the arrow wins; the fallback serves only when there is none.
void ArrowFeedbackController::ApplyBestKnownArrowColor(ArrowCore& arrow, Color fallback) const {
    arrow.SetVisualColor(_gameController->TryGetPersistentArrowColor(arrow).value_or(fallback));
}

void ArrowFeedbackController::HandleArrowCollisionFailed(Handle<ArrowCore> failedArrow, Handle<ArrowCore> hitArrow,
                                                         int failedCount) {
    if (failedCount < 1 || !failedArrow || _isEndingSequenceInProgress || !IsLevel()) return;
    ApplyBestKnownArrowColor(*failedArrow, FailureColor);
    // Set before the flash is tried, which leaves this arrow out, so an arrow reported as hitting
    // itself keeps its failure colour.
    _lastFailedNatureArrow = failedArrow;
    TryPlayNatureHitArrowFlash(hitArrow);

    // The new count is stored whatever the outcome. Going from 1 to 2 costs a life; a second
    // report of 2 does not.
    const bool costALife = std::exchange(_lastKnownFailedCount, failedCount) < failedCount;
    // A life limit of zero or less means that no failure is the last. With a limit of 3 the third
    // failure gets no nudge or blink.
    const bool wasTheLast = _gameController->MaxLife() > 0 && failedCount >= _gameController->MaxLife();
    if (costALife && !wasTheLast) PlayCollisionFeedbackAsync(failedArrow, true).Forget();
}

void ArrowFeedbackController::TryPlayNatureHitArrowFlash(const Handle<ArrowCore>& arrow) {
    if (!arrow || arrow == _lastFailedNatureArrow) return;
    Flash& flash = _flashes[arrow->ArrowId()];
    // A running flash has already tinted the arrow, so its present colour would be a blend. The
    // colour saved when the first flash began is used again.
    if (!flash.Fade.IsRunning()) flash.BaseColor = arrow->GetVisualColor();
    flash.Fade.Stop();
    flash.Fade = PlayNatureHitArrowFlash(arrow, flash.BaseColor);
}

Routine ArrowFeedbackController::PlayNatureHitArrowFlash(Handle<ArrowCore> arrow, Color baseColor) {
    // Checked anew each frame, since the arrow may go or the ending may begin while the flash
    // waits; it then stops without touching the colour.
    for (float elapsed = 0; arrow && _gameController && !_isEndingSequenceInProgress;) {
        // Tested before the time is, so an arrow that fails during its flash takes the failure
        // colour and does not fade back.
        if (_gameController->IsFailedArrow(*arrow)) co_return ApplyBestKnownArrowColor(*arrow, FailureColor);
        // The last blend may have overshot the end of the fade, so the colour is set outright
        // here.
        if (elapsed >= NatureHitArrowFlashStepDurationSeconds) co_return ApplyBestKnownArrowColor(*arrow, baseColor);
        elapsed += Time::UnscaledDelta();
        arrow->SetVisualColor(Lerp(FailureColor, baseColor, elapsed / NatureHitArrowFlashStepDurationSeconds));
        co_await NextFrame();
    }
}

Task<> ArrowFeedbackController::PlayCollisionFeedbackAsync(Handle<ArrowCore> failedArrow, bool includeFrameBlink) {
    if (!failedArrow || !IsLevel()) co_return;
    // Started before the nudge is awaited, so the two run side by side. Raising the version
    // retires the blink of an earlier collision.
    const Routine blink = PlayNatureFailureFrameBlink(++_failureFeedbackVisualVersion);
    if (_cameraController) {
        // The nudge goes the way the arrow points, from tail to head.
        const Vec2 forward = failedArrow->CurrentHeadPoint() - failedArrow->CurrentTailPoint();
        co_await Completes(_cameraController->PlayNudgeAsync(forward, NatureFailureCameraNudgeDistance,
                                                             NatureFailureCameraNudgeDurationSeconds, DestroyToken()));
    }
    if (includeFrameBlink) co_await blink;
}

Routine ArrowFeedbackController::PlayNatureFailureFrameBlink(int visualVersion) {
    if (OnFrameBlinkRequested.SubscriberCount() == 0) co_return;
    // However the blink ends, even halfway through a repeat, the frame is left hidden.
    const ScopeGuard hide([this] { OnFrameBlinkRequested.Raise(false); });
    // The version is looked at only between repeats, so a retired blink first finishes the one it
    // is in.
    for (int i = 0; i < NatureFailureFrameBlinkRepeatCount && visualVersion == _failureFeedbackVisualVersion; ++i) {
        for (const bool isVisible : {true, false}) {
            OnFrameBlinkRequested.Raise(isVisible);
            co_await DelayUnscaled(NatureFailureFrameBlinkIntervalSeconds);
        }
    }
}

Task<> ArrowFeedbackController::PlayFinalFailureSequenceAsync(CancellationToken token) {
    PlaySfx(LevelFailedZoomSfxKey);
    // The cat as it will stand once grown, which the zoom keeps whole: its tail and tangle too.
    Rect grownCat;
    if (const Handle<SceneObject> cat = _catPreview ? _catPreview->TryGetPreviewVisualTransform() : nullptr) {
        const Vec2 pivot(cat->Position());
        for (const auto& renderer : cat->GetComponentsInChildren<Renderer>()) {
            if (!renderer->IsActiveAndEnabled()) continue;
            const Rect drawn = renderer->Bounds();
            if (drawn.IsEmpty()) continue;
            // Grows the bounds about the cat's own position, as its scale will: with the pivot at
            // 1, an edge at 3 moves to 1 + 2 * 1.2 = 3.4.
            const Rect grown{pivot + (drawn.Min - pivot) * NatureFinalFailureCatPreviewScaleMultiplier,
                             pivot + (drawn.Max - pivot) * NatureFinalFailureCatPreviewScaleMultiplier};
            grownCat = grownCat.IsEmpty() ? grown : grownCat.Union(grown);
        }
    }
    // The cat is measured before these begin, because growing it would change the bounds and count
    // the growth twice.
    std::vector<Task<>> parts{FadeArrowsAsync(token), _board->PlayPointPulseAsync(), GrowCatPreviewAsync(token)};
    if (_cameraController) {
        parts.push_back(_cameraController->PlayZoomToCenterAsync(
            NatureFinalFailureCameraZoomScale, NatureFinalFailureCameraZoomDurationSeconds,
            NatureFinalFailureCameraCenterMoveDurationSeconds, token, grownCat));
    }
    co_await WhenAll(std::move(parts));
}

Task<> ArrowFeedbackController::FadeArrowsAsync(CancellationToken token) {
    if (!_gameController) co_return;
    std::vector<std::pair<Handle<ArrowCore>, float>> alphas;
    for (const auto& arrow : _gameController->SpawnedArrows()) {
        if (!arrow) continue;
        arrow->Freeze();
        // Each arrow's own alpha is kept so that all of them fade in proportion: one that starts
        // at 0.5 is at 0.25 halfway.
        alphas.emplace_back(arrow, arrow->GetVisualColor().A);
    }
    const auto fade = [&](float progress) {
        for (const auto& [arrow, alpha] : alphas) {
            // An arrow may be destroyed during the fade, so its handle is tested at each step.
            if (arrow) arrow->SetVisualAlpha(alpha * (1 - progress));
        }
        return true;
    };
    co_await EaseUtility::Play(NatureFinalFailureArrowShrinkDurationSeconds, EaseType::EaseOutQuad, fade, token);
}

Task<> ArrowFeedbackController::GrowCatPreviewAsync(CancellationToken token) {
    const Handle<SceneObject> cat = _catPreview ? _catPreview->TryGetPreviewVisualTransform() : nullptr;
    if (!cat) co_return;
    // The scale is taken once at the start, or every step would multiply the one before. The step
    // returns false when the cat has gone, which ends the growth.
    const auto grow = [cat, scale = cat->LocalScale()](float progress) {
        if (cat) cat->SetLocalScale(scale * Lerp(1.f, NatureFinalFailureCatPreviewScaleMultiplier, progress));
        return static_cast<bool>(cat);
    };
    // Has the same duration and easing as the camera's zoom, so the cat and the view grow in step.
    co_await EaseUtility::Play(NatureFinalFailureCameraZoomDurationSeconds, EaseType::EaseOutQuad, grow, token);
}

}  // namespace qm
