/*
 * Fades a canvas group by moving its alpha a little each frame, measured in unscaled time. Show
 * and Hide both go through StartFade, which switches the object on, colours the image and replaces
 * any running routine. When the routine ends, it sets the shown state and leaves the object active
 * only if it is shown. A colour held for the whole process takes the place of the component's own
 * while it is set.
 */
#include "framework/scenes/decorators/SceneTransitionFadeDecorator.h"

#include <optional>

#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

// Keeps the division by the duration in FadeRoutine defined when the given duration is zero or
// negative.
constexpr float ShortestFade = 0.001f;

ProcessState<std::optional<Color>> runtimeFadeColor;

}  // namespace

QM_COMPONENT(SceneTransitionFadeDecorator);

void SceneTransitionFadeDecorator::SetRuntimeFadeColor(Color color) {
    *runtimeFadeColor = color;
}

void SceneTransitionFadeDecorator::ClearRuntimeFadeColor() {
    runtimeFadeColor->reset();
}

void SceneTransitionFadeDecorator::Bind(Fields& fields) {
    SceneTransitionDecorator_UI::Bind(fields);
    fields.Optional("_canvasGroup", _canvasGroup);
    fields.Optional("_fadeImage", _fadeImage);
    fields.Value("_fadeColor", _fadeColor);
    fields.Value("_fadeInDurationSec", _fadeInDurationSec);
    fields.Value("_fadeOutDurationSec", _fadeOutDurationSec);
}

void SceneTransitionFadeDecorator::Awake() {
    if (!_canvasGroup) _canvasGroup = GetComponent<CanvasGroup>();
    ApplyFadeColor();
}

void SceneTransitionFadeDecorator::StartFade(float targetAlpha, float durationSec, bool shownStateWhenComplete) {
    // A finished hide leaves the object inactive, so it must be switched on before it can fade
    // again.
    SetActive(this, true);
    if (!_canvasGroup) {
        Log::Warning("[SceneTransitionFadeDecorator] CanvasGroup is not assigned.");
        return SetShown(shownStateWhenComplete);
    }
    ApplyFadeColor();
    StopFade();
    _fadeRoutine = FadeRoutine(targetAlpha, durationSec, shownStateWhenComplete);
}

void SceneTransitionFadeDecorator::SetFadeColor(Color color) {
    _fadeColor = color;
    ApplyFadeColor();
}

void SceneTransitionFadeDecorator::ApplyFadeColor() {
    if (!_fadeImage) _fadeImage = Object().GetComponentInChildren<Image>(Inactive::Include);
    // The override is looked up on each call, so setting or clearing it leaves an image already
    // coloured as it is until the next fade or SetFadeColor.
    if (_fadeImage) _fadeImage->SetColor(runtimeFadeColor->value_or(_fadeColor));
}

Routine SceneTransitionFadeDecorator::FadeRoutine(float targetAlpha, float durationSec, bool shownStateWhenComplete) {
    const float start = _canvasGroup->Alpha();
    const float duration = std::max(durationSec, ShortestFade);
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += Time::UnscaledDelta();
        _canvasGroup->SetAlpha(Lerp(start, targetAlpha, elapsed / duration));
        co_await NextFrame();
    }
    // The last step rarely lands exactly on the duration, so the target is set once more.
    _canvasGroup->SetAlpha(targetAlpha);
    SetShown(shownStateWhenComplete);
    // Comes last because switching the object off leads to OnDisable, which stops this very
    // routine.
    SetActive(this, shownStateWhenComplete);
}

}  // namespace qm
