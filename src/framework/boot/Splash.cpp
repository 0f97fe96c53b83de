/*
 * Plays the logo as a chain of awaited coroutines, started by `Start` through `Run`. The
 * pre-process hook comes first, then fade in, hold and fade out, then the post-process hook. Only
 * after all of them is `OnComplete` raised and the flag set, so a longer override delays
 * completion. Destroying the component drops the listeners and resets the flag.
 */
#include "framework/boot/Splash.h"

#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

constexpr float ShortestFade = 0.01f;

}  // namespace

QM_COMPONENT(Splash);

void Splash::Bind(Fields& fields) {
    fields.Required("_logoImg", _logoImg);
    fields.Value("_fadeInDurationSec", _fadeInDurationSec);
    fields.Value("_displayDurationSec", _displayDurationSec);
    fields.Value("_fadeOutDurationSec", _fadeOutDurationSec);
}

void Splash::OnDestroy() {
    OnComplete.Clear();
    _isCompleted = false;
}

Routine Splash::Run() {
    co_await PreProcessCoroutine();
    co_await DisplayCoroutine(_logoImg, _fadeInDurationSec, _displayDurationSec, _fadeOutDurationSec);
    co_await PostProcessCoroutine();
    OnComplete.Raise();
    _isCompleted = true;
}

Routine Splash::PreProcessCoroutine() {
    co_await NextFrame();
}

Routine Splash::PostProcessCoroutine() {
    co_await NextFrame();
}

Routine Splash::DisplayCoroutine(Handle<Image> image, float fadeInSec, float displaySec, float fadeOutSec) {
    SetActive(image, true);
    co_await TweenAlphaCoroutine(image, 0, 1, fadeInSec);
    co_await Delay(displaySec);
    co_await TweenAlphaCoroutine(image, 1, 0, fadeOutSec);
    SetActive(image, false);
}

Routine Splash::TweenAlphaCoroutine(Handle<Image> image, float startAlpha, float endAlpha, float durationSec) {
    // Keeps the divisor above zero: a fade of 0 s becomes 0.01 s and still shows `startAlpha` for
    // one frame.
    const float duration = std::max(durationSec, ShortestFade);
    for (float elapsed = 0; elapsed < duration; elapsed += Time::UnscaledDelta()) {
        image->SetAlpha(Lerp(Clamp01(startAlpha), Clamp01(endAlpha), elapsed / duration));
        co_await NextFrame();
    }
    // The loop stops without drawing a ratio of 1, so the exact end value is set here.
    image->SetAlpha(Clamp01(endAlpha));
}

}  // namespace qm
