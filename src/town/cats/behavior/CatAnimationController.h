#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/gamedata/rows/CatData.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "town/cats/behavior/CatGestures.h"

namespace qm {

class SkeletonAnimation;
class WorldCatSpine;

QM_ENUM(IdleAnimationType, Stand, Sit, Loaf, BellyUp, GroomPaw, Knead);

/// Plays a town cat: a clip for the body, and over it loops for the head, face and tail that change with its
/// temperament and mood. A clip that is playing already is left to play on.
class CatAnimationController final : public Component {
public:
    static constexpr std::string_view StandClip = "behavior@stand_loop";
    static constexpr std::string_view StruggleClip = "behavior@struggle_loop";

    void PlayIdle(IdleAnimationType type);
    /// For every frame of a move: it keeps the paws in step with `speed`.
    void PlayMove(bool isRunning, bool isFacingBack, float speed);
    void PlaySleep();
    /// Whether the sleep pose and its snores are showing.
    bool IsShowingSleep() const { return _sleepingZzZObject && _sleepingZzZObject->IsActiveSelf(); }
    /// A jump of surprise, or else a stretch.
    void PlayTransition(bool isSurprised);
    void PlayInterrupted(InterruptedReactionType type);
    void PlaySocialInteraction(SocialAnimationType type);
    void PlayTileObjectInteraction();
    void PlayNatureObjectInteraction();
    void PlayCatPlayActionLoop(int catPlayActionId);
    /// The body only.
    void PlayBehaviorByName(std::string_view name, bool loop);
    /// Leaves head and tail to the body's clip, as the clips of seats and rides expect.
    void ClearWalkOverlays();
    const std::string& LastAttemptedAnimation() const { return _lastAttemptedAnimation; }

    /// A flipped cat faces right.
    void SetFlipX(bool flip);
    void SetBehaviorProfile(const CatBehaviorProfile& profile) { _profile = profile; }
    void SetHappinessState(HappinessState state) { _happinessState = state; }
    void ApplyCatSkin(int catIndex, std::span<const int> equippedSkinIds = {});
    void PlayTapPunch();

    void SetRepresentativeIconActive(bool isActive);
    void SetRepresentativeIconSuppressed(bool isSuppressed);

private:
    enum class Tail { Up, Wag, Down };
    /// The head and tail that chance has picked, until it picks again.
    struct Overlays {
        std::string_view Head;
        CatAnimationController::Tail Tail = Tail::Wag;
        double EndsAt = 0;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override { _tapPunch.Kill(); }

    /// What every new pose begins with. False without a skeleton.
    bool BeginPose();
    void PlayLoop(std::string_view name) { PlayBody(name, true, 1, StandClip); }
    void PlayGesture(std::string_view body, std::string_view face);
    void PlayBody(std::string_view name, bool loop, float timeScale = 1, std::string_view fallback = {});
    /// An empty name blends the track out.
    void PlayOverlay(int track, std::string_view name);
    void PlayTail(Tail tail);
    void RollMoveOverlays();
    void RollSitOverlays();
    Tail RollTail(float up, float wag, float down) const;
    std::string_view PlayingClip(int track) const;

    Handle<SkeletonAnimation> _skeletonAnimation;
    Handle<WorldCatSpine> _worldCatSkeleton;
    Handle<SceneObject> _sleepingZzZObject;
    Handle<SceneObject> _representativeCatIconObject;
    int _behaviorTrackIndex = 0;
    int _headTrackIndex = 1;
    int _faceTrackIndex = 2;
    int _tailTrackIndex = 3;
    float _tapPunchScale = 0.12f;
    float _tapPunchDuration = 0.22f;
    int _tapPunchVibrato = 6;
    float _tapPunchElasticity = 0.7f;
    bool _enableDebugLog = false;

    CatBehaviorProfile _profile;
    HappinessState _happinessState = HappinessState::Neutral;
    std::string _lastAttemptedAnimation;
    bool _isFacingBack = false;
    Overlays _moveOverlays;
    /// Set while it sits or loafs.
    std::optional<double> _sitOverlaysEndAt;
    Tween _tapPunch;
    std::optional<Vec3> _tapPunchBaseScale;
    std::optional<bool> _isFlipped;
    bool _isIconWished = false;
    bool _isIconSuppressed = false;
};

}  // namespace qm
