/*
 * Plays the texts, sounds and particles that close a board. Two labels share the work: the ending
 * text grows in place for a win or a plain failure, while the failed text floats up and fades for
 * a level's final failure and for the cat intro's reaction. Each routine resets its label before
 * use, so a look left over from an earlier ending does not show through. Times are unscaled, so a
 * changed game speed does not alter them.
 */
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"
#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr const char* LevelEndingSuccessTermPrefix = "UI/Coreplay/NatureEnding/Success/";
constexpr const char* LevelEndingFinalFailureTermPrefix = "UI/Coreplay/NatureEnding/FinalFailure/";
constexpr const char* LevelCompleteEndSfxKey = "CorePlay/sfx_arrow_levelcomplete_end";
constexpr const char* LevelFailedEndSfxKey = "CorePlay/sfx_arrow_levelfailed_end";
constexpr float LevelEndingTextStartDelaySeconds = 0.8f;
/// How much of an ending its text takes to grow.
constexpr float EndingTextGrowthShare = 0.2f;
constexpr float LevelFinalFailureTextMoveDurationSeconds = 2;
constexpr float ReactionTextRise = 100;
constexpr float ToyWonTextGrowthSeconds = 0.3f;
constexpr float ReactionTextFadeDurationSeconds = 0.2f;

std::string GetRandomLocalizedTermByPrefix(std::string_view prefix) {
    const std::vector<std::string> terms = Localization::TermsWithPrefix(prefix);
    if (!terms.empty()) return LocalizeRequired("PlayArrowCoreWindow", Random::Shared().Pick(terms));
    // A missing translation costs only the words: the error is logged and the ending plays with an
    // empty text.
    Log::Error("[PlayArrowCoreWindow] No localization terms found for prefix={}", prefix);
    return "";
}

}  // namespace

// The effect is over only when both the text and the board's pulse are. Without a board an empty
// task stands in for the pulse.
Task<> PlayArrowCoreWindow::PlayLevelClearEffectAsync() {
    const Task<> pulse = _scene.Board ? _scene.Board->PlayPointPulseAsync() : Task<>();
    co_await PlayEndingTextAsync(GetRandomLocalizedTermByPrefix(LevelEndingSuccessTermPrefix), true);
    co_await pulse;
}

// Waits for nothing, unlike the level's ending: the pulse and the growth run on by themselves
// after the call returns, and the text stays up.
void PlayArrowCoreWindow::PlayToyWonLook() {
    if (_scene.Board) _scene.Board->PlayPointPulseAsync().Forget();
    ResetEndingTextState();
    _endingText->SetText(GetRandomLocalizedTermByPrefix(LevelEndingSuccessTermPrefix));
    SetActive(_endingText, true);
    Tween::Scale(_endingText, 1.f, ToyWonTextGrowthSeconds).SetEase(Easing::OutBack).SetUnscaled();
    SetActive(_endingParticleSystem, IsVisible());
}

Task<> PlayArrowCoreWindow::PlayLevelFailureEffectAsync() {
    return PlayEndingTextAsync(LocalizeRequired(LogTag, "UI/Coreplay/NatureEnding/Failure"), false);
}

Task<> PlayArrowCoreWindow::PlayEndingTextAsync(std::string text, bool isCheering) {
    const float duration = _virtualLevelClearEffectDurationSeconds;
    // A duration of zero or less skips the whole ending, its text and sound included.
    if (duration <= 0) co_return;
    ResetEndingTextState();
    _endingText->SetText(std::move(text));
    SetActive(_endingText, true);
    // This delay comes on top of the duration. With a duration of 2 seconds the text waits 0.8,
    // grows for 0.4 and stands for 1.6, which is 2.8 in all.
    co_await DelayUnscaled(LevelEndingTextStartDelaySeconds);
    if (isCheering) PlaySfx(LevelCompleteEndSfxKey);
    co_await Tween::Scale(_endingText, 1.f, duration * EndingTextGrowthShare).SetEase(Easing::Linear).SetUnscaled();
    // Asked only now, since the window may have been hidden during the waits above.
    SetActive(_endingParticleSystem, isCheering && IsVisible());
    co_await DelayUnscaled(duration * (1 - EndingTextGrowthShare));
}

Task<> PlayArrowCoreWindow::PlayLevelFinalFailureTextAnimationAsync(CancellationToken token) {
    // This is no coroutine: the sound starts with the call itself, and the caller awaits the
    // floating text's task.
    PlaySfx(LevelFailedEndSfxKey);
    return PlayFloatingReactionTextAsync(LevelFinalFailureTextMoveDurationSeconds, token);
}

Task<> PlayArrowCoreWindow::PlayFloatingReactionTextAsync(Seconds moveDuration, CancellationToken token) {
    ResetEndingFailedTextState();
    _endingFailedText->SetText(GetRandomLocalizedTermByPrefix(LevelEndingFinalFailureTermPrefix));
    SetActive(_endingFailedText, true);
    // The steps run one after the other, so the fade begins once the rise is done. A final failure
    // takes 2 + 0.2 = 2.2 seconds.
    const Tween floating =
        Tween::Sequence(this)
            .Append(Tween::MoveBy(_endingFailedText, {0, ReactionTextRise}, moveDuration))
            .Append(Tween::Fade(_endingFailedText, 0, ReactionTextFadeDurationSeconds).SetEase(Easing::Linear))
            .SetUnscaled();
    // Declared after the tween, so it runs while that still exists. The tween is killed before the
    // label is reset, or it could move the label again afterwards.
    const ScopeGuard reset([&] {
        floating.Kill();
        ResetEndingFailedTextState();
    });
    co_await DelayUnscaled(floating.Duration(), token);
}

}  // namespace qm
