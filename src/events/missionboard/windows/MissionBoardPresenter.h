#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ScopeGuard.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "events/frame/windows/LiveOpsEventCells.h"

namespace qm {

class Button;
class MissionBoardWindowBase;
class SkeletonGraphic;
class UIRect;
struct TrackEntry;

/// Who stands beside a mission board and answers what happens on it. The window calls these at its own moments;
/// a presenter may refresh the window through the window's own operations.
class MissionBoardPresenter : public Component {
public:
    void Attach(Handle<MissionBoardWindowBase> window) { _window = window; }

    virtual void OnShow() {}
    /// At the end of every full refresh, before the bonus tab.
    virtual void OnRefreshed() {}
    /// The bonus quest's state at each full bonus refresh; none without a bonus quest.
    virtual void OnBonusState(std::optional<LiveOpsBonusQuestState>) {}
    virtual void OnMissionClaimed() {}
    /// Everything after the stage's reward was granted: the window has already waited for the last flight.
    virtual Task<> PlayStageClearAsync(int stage, CancellationToken token) = 0;
    virtual void OnFinalRewardClaimed() = 0;
    virtual void OnBonusRewardClaimed() = 0;
    virtual void OnHide() {}

protected:
    Handle<MissionBoardWindowBase> _window;
};

/// The bear of Bear and Fish: he sways while he waits, reacts to every cleared stage and bonus, and smiles for good
/// once every stage is claimed.
class MissionBoardBear final : public MissionBoardPresenter {
public:
    Handle<SkeletonGraphic> Skeleton() const { return _bearSkeleton; }
    bool IsHappyFaceActive() const { return _bearHappyFaceActive; }

    void OnShow() override;
    Task<> PlayStageClearAsync(int stage, CancellationToken token) override;
    void OnFinalRewardClaimed() override;
    void OnBonusRewardClaimed() override;

private:
    void Bind(Fields& fields) override;
    void PlayStageActionAnimation();
    void ApplyHappyFaceIfNeeded();

    Handle<SkeletonGraphic> _bearSkeleton;
    std::string _behaviorIdleAnim = "behavior@idle_loop";
    std::string _behaviorActionAnim = "behavior@action_1shot";
    std::string _faceIdleAnim = "face@idle_loop";
    std::string _faceHappyAnim = "face@happy_loop";
    int _behaviorTrack = 0;
    int _faceTrack = 1;
    bool _bearHappyFaceActive = false;
};

/// The otters of the Clap Party: one more for each cleared stage, dancing in step from the first clear, clapping their
/// shells at every claim and when touched, in a loop while the bonus quest is open, and bowing after the final reward.
class MissionBoardOtters final : public MissionBoardPresenter {
public:
    static constexpr int OtterCount = 3;
    static constexpr int FirstDanceStage = 1;
    static constexpr float FaceTrackClearMixDuration = 0.2f;
    static constexpr const char* ClapSfxKey = "UI/LiveOps/6/sfx_otter_clap";
    static constexpr const char* ClapCompleteSfxKey = "UI/LiveOps/6/sfx_otter_clap_complete";
    static constexpr int MissionClapRepeatCount = 1;
    static constexpr int StageClearClapRepeatCount = 4;
    static constexpr int BonusClapRepeatCount = 3;
    static constexpr int BonusTouchClapRepeatCount = 4;
    static constexpr float BonusClapRestSeconds = 3;

    const std::vector<Handle<SkeletonGraphic>>& Otters() const { return _otterSkeletons; }
    bool IsStageClearSequencePlaying() const { return _stageClearSequenceDepth > 0; }
    int StageClearSequenceDepth() const { return _stageClearSequenceDepth; }
    bool IsBonusClapLooping() const { return _isBonusClapLooping; }
    bool IsFinishPlayed() const { return _otterFinishPlayed; }

    void OnShow() override;
    void OnRefreshed() override;
    void OnBonusState(std::optional<LiveOpsBonusQuestState> state) override;
    void OnMissionClaimed() override;
    Task<> PlayStageClearAsync(int stage, CancellationToken token) override;
    void OnFinalRewardClaimed() override;
    void OnBonusRewardClaimed() override;
    void OnHide() override;

    void HandleOtterTouched();
    /// Claps on every shown otter; the seconds until the claps are done, 0 when none played.
    float PlayOtterClapAnimation(int repeatCount, bool playsSfx, bool allowsDuringFinish);

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void OnDestroy() override;

    void RefreshOtters();
    std::optional<float> TryResolveDanceTrackTime() const;
    void EnsureFinishLoopPlaying(SkeletonGraphic& otter) const;
    void EnsureFaceIdlePlaying(SkeletonGraphic& otter) const;
    static bool EnsureSkeletonInitialized(SkeletonGraphic& otter);
    float ResolveClapClipSeconds() const;
    void PlayOtterFinishAnimationIfNeeded();

    void StartBonusClapLoop(int firstPlayRepeatCount);
    void StopBonusClapLoop();
    Task<> RunBonusClapLoopAsync(CancellationToken token, int firstRepeatCount);
    Task<> PlayBonusCycleClearSequenceAsync(CancellationToken token);
    Task<> PlayFinalRewardSequenceAsync(CancellationToken token);
    /// Counts a running stage-clear or bonus-cycle-clear sequence while it lives.
    [[nodiscard]] ScopeGuard EnterSequence();

    std::vector<Handle<SkeletonGraphic>> _otterSkeletons;
    Handle<UIRect> _otterGroupRoot;
    Handle<Button> _otterTouchButton;
    std::string _otterIdleAnim = "behavior@action_loop";
    std::string _otterDanceAnim = "behavior@action_loop";
    std::string _otterFinishAnim = "behavior@finish_loop";
    std::string _otterClapAnim = "behavior@action_1shot";
    std::string _otterFaceIdleAnim = "face@idle_loop";
    std::string _otterFaceClapAnim = "face@idle_1shot";
    int _otterTrack = 0;
    int _otterFaceTrack = 1;

    CancellationSource _bonusClapCts;
    bool _isBonusClapLooping = false;
    double _otterTouchLockUntilUnscaledTime = 0;
    std::array<bool, OtterCount> _otterDanceActive{};
    bool _otterFinishPlayed = false;
    int _stageClearSequenceDepth = 0;
};

}  // namespace qm
