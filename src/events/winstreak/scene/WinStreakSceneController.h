#pragma once

#include <string>
#include <vector>

#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "events/winstreak/scene/HopCurve.h"

namespace qm {

class SkeletonAnimation;
class WorldLabel;

/// The pond of the win streak: a row of stones from the bank to the mother swan, and the baby that hops across them.
/// It plays what happened since the player last looked, one win or loss at a time; every wait runs in unscaled time
/// and ends when its cancellation is asked for, leaving the baby wherever it was. It sits in the scene "WinStreak".
class WinStreakSceneController final : public Component {
public:
    static constexpr int BabyBehaviorTrack = 0;
    static constexpr int BabyFaceTrack = 1;

    WinStreakSceneController();

    /// Puts the baby on the stone of that streak, the bank below 1, and the mother sad.
    void Setup(int currentStreak);
    /// A hop to the stone of each win, and for a loss a fall into the water and a drift away.
    Task<> PlayQueueAsync(std::vector<int> queue, CancellationToken token);
    /// The mother brightens and the baby is glad.
    Task<> PlaySuccessAsync(CancellationToken token);
    void Cleanup();
    void RefreshRewardText();

    /// The stone the baby stands on; -1 before `Setup`.
    int CurrentStreak() const { return _currentStreak; }
    int StoneCount() const { return static_cast<int>(_stoneAnchors.size()); }
    /// The bank below 1, else the stone of that streak, the last beyond them.
    Handle<SceneObject> ResolveStreakAnchor(int streak) const;
    Handle<SceneObject> BabyRoot() const;
    Handle<SceneObject> MotherRoot() const;
    Handle<SkeletonAnimation> BabySwan() const { return _babySwan; }
    Handle<SkeletonAnimation> MotherSwan() const { return _motherSwan; }

private:
    void Bind(Fields& fields) override;

    Task<> PlayHopToAsync(int targetStreak, CancellationToken token);
    Task<> HopToAnchorAsync(Handle<SceneObject> target, CancellationToken token);
    Task<> PlaySplashAsync(CancellationToken token);
    Task<> PlaySweptAwayAsync(CancellationToken token);

    void PlayBabyAnimation(const std::string& body, const std::string& face, bool loop);
    void PlayMotherAnimation(const std::string& name, bool loop);
    void SetSplashEffectActive(bool isActive);
    void ScaleBabyBehaviorToDuration(float seconds);

    Handle<SkeletonAnimation> _babySwan;
    Handle<SkeletonAnimation> _motherSwan;
    Handle<SceneObject> _babyTestRoot;
    Handle<SceneObject> _motherTestRoot;
    Handle<SkeletonAnimation> _splashEffectObject;
    Handle<WorldLabel> _rewardText;
    Handle<SceneObject> _startingAnchor;
    std::vector<Handle<SceneObject>> _stoneAnchors;
    std::vector<Handle<SceneObject>> _splashAnchors;
    std::string _babyIdleAnimation = "behavior@stand_loop";
    std::string _babyHopAnimation = "behavior@jump_1shot";
    std::string _babySplashAnimation = "behavior@surprised_loop";
    std::string _babySweptAnimation = "behavior@surprised_loop";
    std::string _babyFaceIdleAnimation = "face@surprised_loop";
    std::string _babyFaceBlinkAnimation = "face@blink_loop";
    std::string _babyFaceFallAnimation = "face@fall_loop";
    std::string _babyFaceSadAnimation = "face@sad_loop";
    std::string _babyFaceHappyAnimation = "face@happy_loop";
    std::string _motherIdleAnimation = "behavior@idle_sad_loop";
    std::string _motherHappyAnimation = "behavior@idle_happy_loop";
    float _hopDurationSeconds = 0.35f;
    float _splashHoldSeconds = 0.8f;
    float _sweptDurationSeconds = 1.2f;
    float _successHoldSeconds = 1.2f;
    /// Lets the player take the pond in before anything moves.
    float _preSequenceDelaySeconds = 0.5f;
    float _hopApexHeight = 1.5f;
    HopCurve _hopHeightCurve;
    HopCurve _hopProgressCurve;
    /// Below 1 squashes, above 1 stretches.
    HopCurve _hopScaleXCurve;
    HopCurve _hopScaleYCurve;
    bool _faceHopDirection = true;
    /// The greatest forward lean, at the top of the hop.
    float _hopTiltDegrees = 10;
    float _sweptDistanceX = 10;

    int _currentStreak = -1;
};

}  // namespace qm
