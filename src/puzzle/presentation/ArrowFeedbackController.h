#pragma once

#include <map>

#include "core/Color.h"
#include "core/Event.h"
#include "engine/tasks/Routine.h"

namespace qm {

class ArrowCameraController;
class ArrowCore;
class ArrowGameController;
class GridArrowBoard;

/// The cat that sits in the middle of the board, as the failure feedback knows it.
class ICenterCatPreview {
public:
    virtual ~ICenterCatPreview() = default;

    virtual void ResetPreviewTransformState() = 0;
    /// None while there is no cat.
    virtual Handle<SceneObject> TryGetPreviewVisualTransform() = 0;
};

/// Shows a failed tap in a level, and the loss of the last life.
class ArrowFeedbackController final : public Component {
public:
    /// Whether the screen's red frame is to show.
    Event<bool> OnFrameBlinkRequested;

    void Initialize(Handle<ArrowGameController> gameController, Handle<ArrowCameraController> cameraController);
    /// After a revive.
    void ResetState();
    /// Arrows keep the colour that they show.
    void StopAllEffects();

    Handle<ArrowCore> LastFailedArrow() const { return _lastFailedNatureArrow; }
    int LastKnownFailedCount() const { return _lastKnownFailedCount; }
    /// While the level is ending, collisions show nothing.
    bool IsEndingSequenceInProgress() const { return _isEndingSequenceInProgress; }
    void SetEndingSequenceInProgress(bool isEnding) { _isEndingSequenceInProgress = isEnding; }

    void HandleArrowCollisionFailed(Handle<ArrowCore> failedArrow, Handle<ArrowCore> hitArrow, int failedCount);
    /// Nudges the camera and blinks the frame; `includeFrameBlink` is whether to wait for the blinking too.
    Task<> PlayCollisionFeedbackAsync(Handle<ArrowCore> failedArrow, bool includeFrameBlink);
    /// The board fades away as the camera closes in on the cat.
    Task<> PlayFinalFailureSequenceAsync(CancellationToken token = {});

private:
    struct Flash {
        Routine Fade;
        Color BaseColor;
    };

    void Bind(Fields& fields) override;
    void OnDestroy() override { ResetState(); }

    bool IsLevel() const;
    void ApplyBestKnownArrowColor(ArrowCore& arrow, Color fallback) const;
    void TryPlayNatureHitArrowFlash(const Handle<ArrowCore>& arrow);
    Routine PlayNatureHitArrowFlash(Handle<ArrowCore> arrow, Color baseColor);
    Routine PlayNatureFailureFrameBlink(int visualVersion);
    Task<> FadeArrowsAsync(CancellationToken token);
    Task<> GrowCatPreviewAsync(CancellationToken token);

    Handle<GridArrowBoard> _board;
    Handle<ArrowGameController> _gameController;
    Handle<ArrowCameraController> _cameraController;
    Handle<ICenterCatPreview> _catPreview;
    Handle<ArrowCore> _lastFailedNatureArrow;
    int _lastKnownFailedCount = 0;
    bool _isEndingSequenceInProgress = false;
    int _failureFeedbackVisualVersion = 0;
    /// By arrow id.
    std::map<int, Flash> _flashes;
};

}  // namespace qm
