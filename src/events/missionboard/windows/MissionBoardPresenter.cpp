/*
 * Plays the character animations and sounds beside a mission board when the window reports a show,
 * a refresh or a claim. Body and face run on separate animation tracks, so one can change while
 * the other goes on. The claim handlers call back into the window for its collect effects and
 * refreshes, and a full refresh comes back to the otters through OnRefreshed and OnBonusState. The
 * otters therefore keep a sequence depth, a finish flag and dance flags, so that such a refresh
 * does not restart or interrupt what is playing. Attach has to come before OnShow, which reads the
 * claims through the window.
 */
#include "events/missionboard/windows/MissionBoardPresenter.h"

#include <algorithm>
#include <cmath>

#include "app/sound/SoundManager.h"
#include "core/async/Combinators.h"
#include "data/savedata/events/MissionBoardProgress.h"
#include "engine/Time.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tasks/Waits.h"
#include "events/missionboard/windows/MissionBoardWindow.h"

namespace qm {

QM_COMPONENT(MissionBoardBear);
QM_COMPONENT(MissionBoardOtters);

namespace {

float EntryDuration(const TrackEntryPtr& entry) {
    return entry ? std::max(entry->Duration(), 0.f) : 0.f;
}

// Looks at the track's current entry and compares clip names. An empty track gives false, and a
// clip that is merely queued behind the current one does not count.
bool IsPlaying(AnimationState& state, int track, std::string_view clip) {
    const TrackEntryPtr current = state.Current(track);
    return current && current->AnimationName() == clip;
}

}  // namespace

// The bear.

void MissionBoardBear::Bind(Fields& fields) {
    fields.Optional("_bearSkeleton", _bearSkeleton);
    fields.Value("_behaviorIdleAnim", _behaviorIdleAnim);
    fields.Value("_behaviorActionAnim", _behaviorActionAnim);
    fields.Value("_faceIdleAnim", _faceIdleAnim);
    fields.Value("_faceHappyAnim", _faceHappyAnim);
    fields.Value("_behaviorTrack", _behaviorTrack);
    fields.Value("_faceTrack", _faceTrack);
}

// The flag is cleared before the early return, so a bear without a skeleton does not report a
// smile left from an earlier showing. With every stage claimed he opens on the happy loop, and
// ApplyHappyFaceIfNeeded then finds the flag set and leaves the face alone.
void MissionBoardBear::OnShow() {
    _bearHappyFaceActive = false;
    AnimationState* state = _bearSkeleton ? _bearSkeleton->State() : nullptr;
    if (!state) return;
    state->SetAnimation(_behaviorTrack, _behaviorIdleAnim, true);
    _bearHappyFaceActive = _window && _window->AreAllStagesClaimed();
    state->SetAnimation(_faceTrack, _bearHappyFaceActive ? _faceHappyAnim : _faceIdleAnim, true);
}

// The action plays once with the idle loop queued behind it, so the body returns to idle without a
// timer. The face track is not touched.
void MissionBoardBear::PlayStageActionAnimation() {
    AnimationState* state = _bearSkeleton ? _bearSkeleton->State() : nullptr;
    if (!state) return;
    state->SetAnimation(_behaviorTrack, _behaviorActionAnim, false);
    state->AddAnimation(_behaviorTrack, _behaviorIdleAnim, true);
}

// Called after stage, final and bonus claims, yet it switches the face at most once in a showing,
// since setting the same loop again would start it over.
void MissionBoardBear::ApplyHappyFaceIfNeeded() {
    AnimationState* state = _bearSkeleton ? _bearSkeleton->State() : nullptr;
    if (_bearHappyFaceActive || !state || !_window || !_window->AreAllStagesClaimed()) return;
    state->SetAnimation(_faceTrack, _faceHappyAnim, true);
    _bearHappyFaceActive = true;
}

// The effect and the action start over the old board, and the refresh follows after the delay. The
// face comes last, once the claims have been redrawn. A cancelled wait ends the sequence before
// the refresh.
Task<> MissionBoardBear::PlayStageClearAsync(int stage, CancellationToken token) {
    if (!_window) co_return;
    PlaySfx(MissionBoardWindowBase::StageClearSfxKey);
    _window->PlayStageRewardCollectEffect(stage);
    PlayStageActionAnimation();
    co_await DelayUnscaled(MissionBoardWindowBase::StageClearRefreshDelaySeconds, token);
    _window->RefreshAll();
    ApplyHappyFaceIfNeeded();
}

// Unlike a stage clear, this refreshes in the same call, with no delay and nothing to cancel.
void MissionBoardBear::OnFinalRewardClaimed() {
    if (!_window) return;
    PlaySfx(MissionBoardWindowBase::StageClearSfxKey);
    _window->PlayFinalRewardCollectEffect();
    PlayStageActionAnimation();
    _window->RefreshAll();
    ApplyHappyFaceIfNeeded();
}

void MissionBoardBear::OnBonusRewardClaimed() {
    if (!_window) return;
    PlaySfx(MissionBoardWindowBase::StageClearSfxKey);
    PlayStageActionAnimation();
    _window->RefreshBonusTab();
    ApplyHappyFaceIfNeeded();
}

// The otters.

void MissionBoardOtters::Bind(Fields& fields) {
    fields.Optional("_otterSkeletons", _otterSkeletons);
    fields.Optional("_otterGroupRoot", _otterGroupRoot);
    fields.Optional("_otterTouchButton", _otterTouchButton);
    fields.Value("_otterIdleAnim", _otterIdleAnim);
    fields.Value("_otterDanceAnim", _otterDanceAnim);
    fields.Value("_otterFinishAnim", _otterFinishAnim);
    fields.Value("_otterClapAnim", _otterClapAnim);
    fields.Value("_otterFaceIdleAnim", _otterFaceIdleAnim);
    fields.Value("_otterFaceClapAnim", _otterFaceClapAnim);
    fields.Value("_otterTrack", _otterTrack);
    fields.Value("_otterFaceTrack", _otterFaceTrack);
}

void MissionBoardOtters::OnLoaded() {
    if (_otterTouchButton) _otterTouchButton->OnClick.Subscribe(this, &MissionBoardOtters::HandleOtterTouched);
}

void MissionBoardOtters::OnDestroy() {
    if (_otterTouchButton) _otterTouchButton->OnClick.Unsubscribe(this);
    StopBonusClapLoop();
}

// Sequences can overlap, so this is a depth and not a flag: with two running, the end of the first
// leaves 1 and the otters still count as busy. OnShow and OnHide set the depth to 0 while a guard
// may still be alive, and the clamp keeps that guard's late release from taking it to -1.
ScopeGuard MissionBoardOtters::EnterSequence() {
    ++_stageClearSequenceDepth;
    return ScopeGuard([this] { _stageClearSequenceDepth = std::max(_stageClearSequenceDepth - 1, 0); });
}

// Has to run before the first refresh of a showing, because RefreshOtters reads these flags.
// Cleared dance flags make it set the dance again, and a final reward claimed earlier sends the
// otters straight to the finish loop, without the claps that lead up to it.
void MissionBoardOtters::OnShow() {
    _otterTouchLockUntilUnscaledTime = 0;
    _stageClearSequenceDepth = 0;
    _otterDanceActive.fill(false);
    const auto record = _window ? _window->ProgressRecord() : nullptr;
    _otterFinishPlayed = record && record->IsFinalRewardClaimed;
}

void MissionBoardOtters::OnHide() {
    StopBonusClapLoop();
    _stageClearSequenceDepth = 0;
}

bool MissionBoardOtters::EnsureSkeletonInitialized(SkeletonGraphic& otter) {
    // The player makes the skeleton and its tracks on first use, and keeps them.
    return otter.Skeleton() && otter.State();
}

// Takes the playback position from the first shown otter whose body is on the dance clip. Idle and
// dance have the same default clip, so with those names an otter that idles also gives a time to
// follow.
std::optional<float> MissionBoardOtters::TryResolveDanceTrackTime() const {
    for (const auto& otter : _otterSkeletons) {
        if (!otter || !otter->Object().IsActive() || !otter->State()) continue;
        const TrackEntryPtr body = otter->State()->Current(_otterTrack);
        if (body && body->AnimationName() == _otterDanceAnim) return body->TrackTime;
    }
    return std::nullopt;
}

// A running clap face is left alone, since PlayOtterClapAnimation has already queued the idle face
// behind it. A refresh in the middle of a clap would otherwise cut it off.
void MissionBoardOtters::EnsureFaceIdlePlaying(SkeletonGraphic& otter) const {
    if (_otterFaceIdleAnim.empty() || !EnsureSkeletonInitialized(otter)) return;
    AnimationState& state = *otter.State();
    if (IsPlaying(state, _otterFaceTrack, _otterFaceIdleAnim) || IsPlaying(state, _otterFaceTrack, _otterFaceClapAnim))
        return;
    state.SetAnimation(_otterFaceTrack, _otterFaceIdleAnim, true);
}

// Does nothing when the loop already runs, so repeated refreshes do not restart it. The face track
// is blended out to empty over FaceTrackClearMixDuration.
void MissionBoardOtters::EnsureFinishLoopPlaying(SkeletonGraphic& otter) const {
    if (_otterFinishAnim.empty() || !EnsureSkeletonInitialized(otter)) return;
    AnimationState& state = *otter.State();
    if (IsPlaying(state, _otterTrack, _otterFinishAnim)) return;
    state.SetAnimation(_otterTrack, _otterFinishAnim, true);
    state.SetEmptyAnimation(_otterFaceTrack, FaceTrackClearMixDuration);
}

void MissionBoardOtters::OnRefreshed() {
    RefreshOtters();
}

void MissionBoardOtters::RefreshOtters() {
    if (_otterSkeletons.empty()) return;
    const auto record = _window ? _window->ProgressRecord() : nullptr;
    // Read before the loop below sets new clips, while the otters that dance already still hold
    // their position.
    std::optional<float> danceTime = TryResolveDanceTrackTime();
    const bool isDancing = record && record->IsStageClaimed(FirstDanceStage);
    // Capped at OtterCount because _otterDanceActive has that fixed size. Further skeletons in the
    // list are left as they are.
    const int count = std::min<int>(std::ssize(_otterSkeletons), OtterCount);
    for (int index = 0; index < count; ++index) {
        const auto& otter = _otterSkeletons[index];
        if (!otter) continue;
        // One more otter for each cleared stage.
        const bool isShown = index == 0 || (record && record->IsStageClaimed(index));
        otter->Object().SetActive(isShown);
        if (!isShown) continue;
        // Once the finish has played it outranks dance and idle, also for an otter that is first
        // shown now.
        if (_otterFinishPlayed) {
            EnsureFinishLoopPlaying(*otter);
            continue;
        }
        EnsureFaceIdlePlaying(*otter);
        if (isDancing) {
            // The flag keeps a dancer from being set again at each refresh, which would throw it
            // out of step with the others.
            if (_otterDanceActive[index] || !EnsureSkeletonInitialized(*otter)) continue;
            // A newcomer joins the dancers in step.
            if (const TrackEntryPtr entry = otter->State()->SetAnimation(_otterTrack, _otterDanceAnim, true)) {
                if (danceTime) {
                    entry->TrackTime = *danceTime;
                } else {
                    // Nobody danced yet, so the first otter to start sets the time for those after
                    // it in this same pass.
                    danceTime = entry->TrackTime;
                }
            }
            _otterDanceActive[index] = true;
        } else if (index == 0 && !_otterDanceActive[index] && !_otterIdleAnim.empty() &&
                   EnsureSkeletonInitialized(*otter)) {
            otter->State()->SetAnimation(_otterTrack, _otterIdleAnim, true);
        }
    }
    // Centred in this very frame, not the next.
    if (_otterGroupRoot) _otterGroupRoot->RebuildLayout();
}

// Reads the length from the skeleton's data without playing anything, which lets a touch compute
// its lock before the claps start. Gives 0 when no shown otter has the clip.
float MissionBoardOtters::ResolveClapClipSeconds() const {
    for (const auto& otter : _otterSkeletons) {
        if (!otter || !otter->Object().IsActive() || !otter->Data()) continue;
        if (const AnimationClip* clip = otter->Data()->FindAnimation(_otterClapAnim)) return clip->Duration;
    }
    return 0;
}

// Replaces the body track of every shown otter with a chain of claps and the loop to return to.
// The result is the longest hold among them, so a caller can wait for the slowest otter. A count
// below 1 is taken as 1. Mission and stage claims do not pass allowsDuringFinish, so they leave
// the finish loop undisturbed, while touches and the bonus quest may interrupt it.
float MissionBoardOtters::PlayOtterClapAnimation(int repeatCount, bool playsSfx, bool allowsDuringFinish) {
    if (_otterSkeletons.empty() || _otterClapAnim.empty()) return 0;
    if (_otterFinishPlayed && !allowsDuringFinish) return 0;
    const std::string& after = _otterFinishPlayed ? _otterFinishAnim : _otterIdleAnim;
    const int clapCount = std::max(repeatCount, 1);
    float seconds = 0;
    bool hasClapped = false;
    for (const auto& otter : _otterSkeletons) {
        if (!otter || !otter->Object().IsActive() || !EnsureSkeletonInitialized(*otter)) continue;
        AnimationState& state = *otter->State();
        const TrackEntryPtr bodyClap = state.SetAnimation(_otterTrack, _otterClapAnim, false);
        if (!bodyClap) continue;
        const float clip = EntryDuration(bodyClap);
        // The claps follow each other with no blend between them.
        for (int clap = 1; clap < clapCount; ++clap) {
            if (const TrackEntryPtr next = state.AddAnimation(_otterTrack, _otterClapAnim, false))
                next->MixDuration = 0;
        }
        state.AddAnimation(_otterTrack, after, true, clip);
        // The face clap plays once, however often the body claps, so the longer of the two
        // decides. With a clip of 0.8 seconds, 4 claps and a face clip of 1 second, the hold is
        // max(3.2, 1) = 3.2, and the idle face is queued with that delay.
        float hold = clip * static_cast<float>(clapCount);
        if (!_otterFaceClapAnim.empty() && !_otterFinishPlayed) {
            if (const TrackEntryPtr faceClap = state.SetAnimation(_otterFaceTrack, _otterFaceClapAnim, false)) {
                faceClap->MixDuration = 0;
                hold = std::max(hold, EntryDuration(faceClap));
                if (const TrackEntryPtr idle = state.AddAnimation(_otterFaceTrack, _otterFaceIdleAnim, true, hold))
                    idle->MixDuration = 0;
            }
        }
        seconds = std::max(seconds, hold);
        hasClapped = true;
    }
    if (!hasClapped) return 0;
    if (playsSfx) PlaySfx(ClapSfxKey);
    return seconds;
}

// Ignored while the window is hidden, while a sequence plays and until the last touch has run out.
// The sound is played here, so the claps are started without their own.
void MissionBoardOtters::HandleOtterTouched() {
    const double now = Time::UnscaledNow();
    if (!_window || !_window->IsVisible() || IsStageClearSequencePlaying() || now < _otterTouchLockUntilUnscaledTime)
        return;
    PlaySfx(ClapCompleteSfxKey);
    const float soundSeconds =
        SoundManager::HasInstance() ? SoundManager::Instance()->GetSfxLength(ClapCompleteSfxKey) : 0.f;
    // The lock lasts as long as the longer of claps and sound. A clip of 0.5 seconds gives 4 * 0.5
    // = 2, and with a sound of 2.5 seconds the next touch counts after 2.5.
    _otterTouchLockUntilUnscaledTime =
        now + std::max(ResolveClapClipSeconds() * static_cast<float>(BonusTouchClapRepeatCount), soundSeconds);
    // Touched while the bonus loop runs, the loop starts over from these claps.
    if (_isBonusClapLooping) return StartBonusClapLoop(BonusTouchClapRepeatCount);
    PlayOtterClapAnimation(BonusTouchClapRepeatCount, false, true);
}

// The bonus loop.

void MissionBoardOtters::OnBonusState(std::optional<LiveOpsBonusQuestState> state) {
    // This arrives at every bonus refresh, so the loop is started or stopped only when the answer
    // changes. An exhausted or finished quest keeps it going, as any state but Locked does.
    const bool shouldLoop = state && *state != LiveOpsBonusQuestState::Locked;
    if (shouldLoop == _isBonusClapLooping) return;
    if (shouldLoop) return StartBonusClapLoop(0);
    StopBonusClapLoop();
}

// The old run is cancelled before a new token is made, so two loops do not clap against each
// other. A first count of 0 stands for the usual BonusClapRepeatCount.
void MissionBoardOtters::StartBonusClapLoop(int firstPlayRepeatCount) {
    StopBonusClapLoop();
    _isBonusClapLooping = true;
    RunBonusClapLoopAsync(_bonusClapCts.Restart(),
                          firstPlayRepeatCount < 1 ? BonusClapRepeatCount : firstPlayRepeatCount)
        .Forget();
}

void MissionBoardOtters::StopBonusClapLoop() {
    _isBonusClapLooping = false;
    _bonusClapCts.Cancel();
}

// Claps, rests and repeats until its token is cancelled. Three claps of 0.5 seconds make a round
// of 1.5 + 3 = 4.5 seconds. When a sequence is playing or no otter could clap, it tries again
// after the rest alone and keeps the first count, so the 4 claps of a touch are not lost.
Task<> MissionBoardOtters::RunBonusClapLoopAsync(CancellationToken token, int firstRepeatCount) {
    int repeat = firstRepeatCount;
    while (!token.IsCancelled()) {
        Seconds wait = BonusClapRestSeconds;
        if (!IsStageClearSequencePlaying()) {
            const float seconds = PlayOtterClapAnimation(repeat, false, true);
            if (seconds > 0) {
                repeat = BonusClapRepeatCount;
                wait = seconds + BonusClapRestSeconds;
            }
        }
        if (!co_await Completes(DelayUnscaled(wait, token))) co_return;
    }
}

// Claims.

void MissionBoardOtters::OnMissionClaimed() {
    if (!IsStageClearSequencePlaying()) PlayOtterClapAnimation(MissionClapRepeatCount, true, false);
}

Task<> MissionBoardOtters::PlayStageClearAsync(int stage, CancellationToken token) {
    if (!_window) co_return;
    // Held until the coroutine ends, also by cancellation. The refresh below may open the bonus
    // quest and start its clap loop, which sees the depth and rests instead of clapping over this
    // sequence.
    const ScopeGuard sequence = EnterSequence();
    PlaySfx(MissionBoardWindowBase::StageClearSfxKey);
    PlaySfx(ClapCompleteSfxKey);
    _window->PlayStageRewardCollectEffect(stage);
    co_await DelayUnscaled(MissionBoardWindowBase::StageClearRefreshDelaySeconds, token);
    // The otter of the cleared stage joins, and from the first clear on they dance.
    _window->RefreshAll();
    // Comes after the refresh so that the otter who has just joined claps too.
    const float seconds = PlayOtterClapAnimation(StageClearClapRepeatCount, false, false);
    if (seconds > 0) co_await DelayUnscaled(MissionBoardWindowBase::WholeMilliseconds(seconds), token);
}

void MissionBoardOtters::OnBonusRewardClaimed() {
    if (!_window) return;
    // During a sequence the claim just refreshes the tab. Otherwise the claim that reaches the
    // cycle's limit gets the long celebration and an earlier one a single clap: with a limit of 3,
    // the third claim celebrates.
    if (!IsStageClearSequencePlaying()) {
        if (_window->BonusClaimedCount() >= _window->BonusClaimLimit()) {
            PlayBonusCycleClearSequenceAsync(_window->EnsureSequenceToken()).Forget();
            return _window->RefreshBonusTab();
        }
        PlayOtterClapAnimation(1, true, true);
    }
    _window->RefreshBonusTab();
}

Task<> MissionBoardOtters::PlayBonusCycleClearSequenceAsync(CancellationToken token) {
    const ScopeGuard sequence = EnterSequence();
    PlaySfx(MissionBoardWindowBase::StageClearSfxKey);
    PlaySfx(ClapCompleteSfxKey);
    const float seconds = PlayOtterClapAnimation(StageClearClapRepeatCount, false, true);
    if (seconds > 0) co_await DelayUnscaled(MissionBoardWindowBase::WholeMilliseconds(seconds), token);
}

// The refresh runs while _otterFinishPlayed is still false, so the otters keep dancing through it
// and change to the finish loop at the end of the sequence.
void MissionBoardOtters::OnFinalRewardClaimed() {
    if (!_window) return;
    _window->PlayFinalRewardCollectEffect();
    _window->RefreshAll();
    PlayFinalRewardSequenceAsync(_window->EnsureSequenceToken()).Forget();
}

// If a stage clear is still playing, the clap is skipped and the finish starts at once. The claps
// that the stage clear may still ask for are then refused, because it does not allow them during
// the finish.
Task<> MissionBoardOtters::PlayFinalRewardSequenceAsync(CancellationToken token) {
    if (!IsStageClearSequencePlaying()) {
        const float seconds = PlayOtterClapAnimation(1, true, false);
        if (seconds > 0) co_await DelayUnscaled(MissionBoardWindowBase::WholeMilliseconds(seconds), token);
    }
    PlayOtterFinishAnimationIfNeeded();
}

void MissionBoardOtters::PlayOtterFinishAnimationIfNeeded() {
    const auto record = _window ? _window->ProgressRecord() : nullptr;
    // The record is checked again because the claps may have taken time since the claim. The flag
    // makes this a single change in each showing.
    if (_otterFinishPlayed || _otterSkeletons.empty() || !record || !record->IsFinalRewardClaimed) return;
    for (const auto& otter : _otterSkeletons) {
        if (!otter || !otter->Object().IsActive() || !EnsureSkeletonInitialized(*otter)) continue;
        otter->State()->SetAnimation(_otterTrack, _otterFinishAnim, true);
        otter->State()->SetEmptyAnimation(_otterFaceTrack, FaceTrackClearMixDuration);
    }
    _otterFinishPlayed = true;
}

}  // namespace qm
