#pragma once

#include "core/Color.h"
#include "engine/tasks/Routine.h"
#include "framework/scenes/decorators/SceneTransitionDecorator.h"

namespace qm {

class CanvasGroup;
class Image;

/// Fades a sheet of colour in over the screen and out again, in real time.
class SceneTransitionFadeDecorator final : public SceneTransitionDecorator_UI {
public:
    /// Gives every fade that starts from now on this colour instead of its own.
    static void SetRuntimeFadeColor(Color color);
    static void ClearRuntimeFadeColor();

    void Show() override { StartFade(1, _fadeInDurationSec, true); }
    void Hide() override { StartFade(0, _fadeOutDurationSec, false); }
    /// Takes over from a running fade at its present alpha.
    void StartFade(float targetAlpha, float durationSec, bool shownStateWhenComplete);
    void StopFade() { _fadeRoutine.Stop(); }
    void SetFadeColor(Color color);

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDisable() override { StopFade(); }

    void ApplyFadeColor();
    Routine FadeRoutine(float targetAlpha, float durationSec, bool shownStateWhenComplete);

    Handle<CanvasGroup> _canvasGroup;
    Handle<Image> _fadeImage;
    Color _fadeColor = Colors::Black;
    float _fadeInDurationSec = 0.25f;
    float _fadeOutDurationSec = 0.25f;
    Routine _fadeRoutine;
};

}  // namespace qm
