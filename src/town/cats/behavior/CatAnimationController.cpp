/*
 * Plays a cat's poses by layering clips on separate skeleton tracks: one for the body, and looping
 * overlays for head, face and tail. Most Play methods start with BeginPose, set the body and then
 * the overlays. Head and tail choices for moving and sitting are rolled by profile weights and
 * kept until an end time; Update renews the sitting ones, PlayMove the moving ones. Update also
 * sets the drawing depth. The rest handles flipping, skins, the tap punch and the representative
 * icon.
 */
#include "town/cats/behavior/CatAnimationController.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "town/cats/behavior/CatFsmRules.h"
#include "town/rules/care/HappinessLogic.h"
#include "town/scene/TownSimulationGate.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {
namespace {

constexpr std::string_view SitClip = "behavior@sit_loop";
constexpr std::string_view LoafClip = "behavior@loaf_loop";
constexpr std::string_view BellyUpClip = "behavior@belly_up_loop";
constexpr std::string_view SurprisedClip = "behavior@jump_surprised_1shot";
constexpr std::string_view HeadUp = "head@up_loop";
constexpr std::string_view HeadDown = "head@down_loop";
constexpr std::string_view HeadRub = "head@rub_loop";
constexpr std::string_view HeadDownSitting = "head@down_sit_loop";
constexpr std::string_view Blink = "face@blink_loop";
constexpr std::string_view EyesClosed = "face@eyes_closed_loop";
// An empty name means "clear this track" to PlayOverlay, so it can be rolled like any other
// choice.
constexpr std::string_view NoOverlay;

constexpr float OverlayMixOutSeconds = 0.05f;
constexpr float RepresentativeIconFlippedLocalX = 0.1f;

// An unknown id gets one loop of each toy. The skeleton may lack some of these clips, so the
// caller filters the list before picking.
std::vector<std::string_view> PlayLoopsOf(int catPlayActionId) {
    switch (catPlayActionId) {
        case 1000: return {"play@yarn_type1_loop", "play@yarn_type2_loop"};
        case 1001: return {"play@rod_type1_loop", "play@rod_type2_loop"};
        case 1002: return {"play@mouse_type1_loop", "play@mouse_type2_loop"};
        default: return {"play@mouse_type1_loop", "play@rod_type1_loop", "play@yarn_type1_loop"};
    }
}

// Both arrays share Count, so a choice without a weight does not compile.
template <class Choice, size_t Count>
Choice Roll(const Choice (&choices)[Count], const float (&weights)[Count]) {
    return choices[PickWeightedIndex(weights, Random::Shared())];
}

// Returns a point in time, not a length. Bounds of 0 and 0 still give 0.05 seconds, which keeps
// overlays from being rolled again on every frame, and a longest below the shortest counts as the
// shortest.
double RollEndTime(float shortest, float longest) {
    shortest = std::max(0.05f, shortest);
    return Time::Now() + Random::Shared().Range(shortest, std::max(shortest, longest));
}

std::string ListClips(const SkeletonData& data) {
    std::string names;
    for (const AnimationClip& clip : data.Animations) names += (names.empty() ? "" : ", ") + clip.Name;
    return names.empty() ? "None" : names;
}

/// Sorting orders go by rows of cells. Within one row, this z draws the nearer cat over the farther.
float TieBreakingDepth(float worldY) {
    // A cat at y 5 gets -0.0995 and one at y 10 gets -0.099, so the lower one on screen has the
    // smaller z and is drawn in front.
    return (worldY - 1000) * 0.0001f;
}

/// What a cat shows of its own, drawn straight after it in its depth: as near as a hundredth of a unit, no other cat
/// comes between.
constexpr float OwnMarkDepth = -0.000001f;

}  // namespace

QM_COMPONENT(CatAnimationController);

void CatAnimationController::Bind(Fields& fields) {
    fields.Optional("_skeletonAnimation", _skeletonAnimation);
    fields.Optional("_worldCatSkeleton", _worldCatSkeleton);
    fields.Optional("_sleepingZzZObject", _sleepingZzZObject);
    fields.Optional("_representativeCatIconObject", _representativeCatIconObject);
    fields.Value("_behaviorTrackIndex", _behaviorTrackIndex);
    fields.Value("_headTrackIndex", _headTrackIndex);
    fields.Value("_faceTrackIndex", _faceTrackIndex);
    fields.Value("_tailTrackIndex", _tailTrackIndex);
    fields.Value("_tapPunchScale", _tapPunchScale);
    fields.Value("_tapPunchDuration", _tapPunchDuration);
    fields.Value("_tapPunchVibrato", _tapPunchVibrato);
    fields.Value("_tapPunchElasticity", _tapPunchElasticity);
    fields.Value("_enableDebugLog", _enableDebugLog);
}

// Looks up only what the bound fields left empty.
void CatAnimationController::Awake() {
    if (!_skeletonAnimation) _skeletonAnimation = Object().GetComponentInChildren<SkeletonAnimation>();
    if (!_worldCatSkeleton) _worldCatSkeleton = Object().GetComponentInChildren<WorldCatSpine>(Inactive::Include);
    if (!_representativeCatIconObject) _representativeCatIconObject = Object().Find("spr_ui_icon_rep_cat");
    if (!_skeletonAnimation || !_skeletonAnimation->State()) {
        // Dropping the handle makes it the single sign of a usable skeleton. The other methods
        // test just this handle and then use State() without a check.
        _skeletonAnimation = {};
        Log::Warning("[CatAnimation] {} has no skeleton. Cat animations will not play.", Object().Name());
    }
}

void CatAnimationController::Update() {
    if (!_skeletonAnimation || TownSimulationGate::IsSuspended()) return;
    // Only a body on a child object is moved. If the skeleton sat on the cat's own object, writing
    // this z would change the position of the cat itself.
    if (SceneObject& body = _skeletonAnimation->Object(); &body != &Object()) {
        const float depth = TieBreakingDepth(Object().Position().y);
        const Vec3 position(Vec2(body.LocalPosition()), depth);
        // Written only on a change, so a cat that stands still does not touch its transform every
        // frame.
        if (position != body.LocalPosition()) body.SetLocalPosition(position);
        // The snores rise above the sleeper, but they are drawn in its depth: a cat in front of it hides them too.
        if (_sleepingZzZObject && _sleepingZzZObject->IsActiveSelf()) {
            const Vec3 snores(Vec2(_sleepingZzZObject->LocalPosition()), depth + OwnMarkDepth);
            if (snores != _sleepingZzZObject->LocalPosition()) _sleepingZzZObject->SetLocalPosition(snores);
        }
    }

    if (!_sitOverlaysEndAt) return;
    // Another clip can take over the body without BeginPose, as PlayBehaviorByName does. The timer
    // is dropped then, or sitting heads and tails would be rolled onto a different pose.
    if (const std::string_view body = PlayingClip(_behaviorTrackIndex); body != SitClip && body != LoafClip) {
        _sitOverlaysEndAt.reset();
    } else if (Time::Now() >= *_sitOverlaysEndAt) {
        RollSitOverlays();
    }
}

// Clears what the last pose leaves running, the snores and the sitting timer, even when there is
// no skeleton. False means that there is nothing to play on and the caller must stop.
bool CatAnimationController::BeginPose() {
    SetActive(_sleepingZzZObject, false);
    _sitOverlaysEndAt.reset();
    return static_cast<bool>(_skeletonAnimation);
}

void CatAnimationController::PlayIdle(IdleAnimationType type) {
    if (!BeginPose()) return;
    switch (type) {
        case IdleAnimationType::Sit:
        case IdleAnimationType::Loaf:
            PlayLoop(type == IdleAnimationType::Sit ? SitClip : LoafClip);
            PlayOverlay(_faceTrackIndex, Blink);
            // Sets the head and tail and starts the timer. It has to come after BeginPose, which
            // clears that timer.
            RollSitOverlays();
            break;
        case IdleAnimationType::GroomPaw:
            PlayLoop("behavior@groom_paw_loop");
            PlayOverlay(_headTrackIndex, HeadDown);
            PlayTail(Tail::Down);
            break;
        case IdleAnimationType::Knead:
            PlayLoop("behavior@knead_loop");
            PlayOverlay(_faceTrackIndex, EyesClosed);
            PlayTail(Tail::Wag);
            break;
        // Standing and lying belly up share these overlays. The head track is cleared so that no
        // head clip from the previous pose stays on.
        default:
            PlayLoop(type == IdleAnimationType::BellyUp ? BellyUpClip : StandClip);
            PlayOverlay(_faceTrackIndex, Blink);
            PlayOverlay(_headTrackIndex, NoOverlay);
            PlayTail(Tail::Wag);
    }
}

void CatAnimationController::PlayMove(bool isRunning, bool isFacingBack, float speed) {
    if (!BeginPose()) return;
    // PlayTail picks the front or back clip by this flag, so it must be set before the overlays.
    _isFacingBack = isFacingBack;
    const std::string_view walk = isFacingBack ? "behavior@walk_back_loop" : "behavior@walk_front_loop";
    const std::string_view run = isFacingBack ? "behavior@run_back_loop" : "behavior@run_front_loop";
    // The clip runs in proportion to the ground speed: at 1.5 times the reference speed of its
    // gait it plays 1.5 times as fast. A skeleton without the run clip walks instead.
    PlayBody(isRunning ? run : walk, true, speed / (isRunning ? CatFsmRules::RunSpeed : CatFsmRules::WalkSpeed), walk);

    // Rolled only once the last roll has run out, so repeated calls during a walk keep the same
    // head and tail.
    if (Time::Now() >= _moveOverlays.EndsAt) RollMoveOverlays();
    PlayOverlay(_faceTrackIndex, Blink);
    PlayOverlay(_headTrackIndex, _moveOverlays.Head);
    PlayTail(_moveOverlays.Tail);
}

// Sleep borrows the sitting body and differs by its overlays and snores. As BeginPose has cleared
// the sitting timer and nothing here starts it again, Update does not roll a new head or tail for
// a sleeper.
void CatAnimationController::PlaySleep() {
    if (!BeginPose()) return;
    SetActive(_sleepingZzZObject, true);
    PlayBody(SitClip, true);
    PlayOverlay(_headTrackIndex, HeadDownSitting);
    PlayOverlay(_faceTrackIndex, EyesClosed);
    PlayTail(Tail::Down);
}

void CatAnimationController::PlayTransition(bool isSurprised) {
    PlayGesture(isSurprised ? SurprisedClip : "behavior@stretch_frontpaws_1shot", Blink);
}

// Reactions reuse the social gestures, with surprise for any type not listed.
void CatAnimationController::PlayInterrupted(InterruptedReactionType type) {
    switch (type) {
        case InterruptedReactionType::PawTap: return PlaySocialInteraction(SocialAnimationType::PawTap);
        case InterruptedReactionType::PawHit: return PlaySocialInteraction(SocialAnimationType::PawHit);
        case InterruptedReactionType::Hiss: return PlaySocialInteraction(SocialAnimationType::Hiss);
        case InterruptedReactionType::HeadRub: return PlaySocialInteraction(SocialAnimationType::HeadRub);
        default: return PlaySocialInteraction(SocialAnimationType::Surprised);
    }
}

void CatAnimationController::PlaySocialInteraction(SocialAnimationType type) {
    switch (type) {
        case SocialAnimationType::PawHit: return PlayGesture("behavior@paw_hit_1shot", Blink);
        case SocialAnimationType::Hiss: return PlayGesture("behavior@hiss_1shot", "face@hiss_loop");
        case SocialAnimationType::Surprised: return PlayGesture(SurprisedClip, Blink);
        case SocialAnimationType::HeadRub:
            // The standing pose clears the head track, so the rub has to be laid over it
            // afterwards. PlayIdle does not report a missing skeleton, hence the check before
            // PlayOverlay, which would dereference it.
            PlayIdle(IdleAnimationType::Stand);
            if (_skeletonAnimation) PlayOverlay(_headTrackIndex, HeadRub);
            return;
        default: return PlayGesture("behavior@paw_tap_front_1shot", Blink);
    }
}

// The body clip plays once, while the head, face and tail overlays loop until another pose
// replaces them.
void CatAnimationController::PlayGesture(std::string_view body, std::string_view face) {
    if (!BeginPose()) return;
    PlayBody(body, false);
    PlayOverlay(_headTrackIndex, HeadUp);
    PlayOverlay(_faceTrackIndex, face);
    PlayTail(Tail::Up);
}

void CatAnimationController::PlayTileObjectInteraction() {
    if (!BeginPose()) return;
    PlayLoop(BellyUpClip);
    PlayOverlay(_faceTrackIndex, Blink);
    PlayTail(Tail::Down);
}

void CatAnimationController::PlayNatureObjectInteraction() {
    if (!BeginPose()) return;
    PlayLoop(StruggleClip);
    PlayOverlay(_faceTrackIndex, Blink);
    PlayTail(Tail::Down);
}

void CatAnimationController::PlayCatPlayActionLoop(int catPlayActionId) {
    if (!BeginPose()) return;
    std::vector<std::string_view> loops = PlayLoopsOf(catPlayActionId);
    // Filtering before the draw means that a missing variant is not picked while another one
    // exists; with none left the cat just stands.
    std::erase_if(loops, [this](std::string_view name) { return !_skeletonAnimation->HasAnimation(name); });
    PlayLoop(loops.empty() ? StandClip : Random::Shared().Pick(loops));
    PlayOverlay(_faceTrackIndex, NoOverlay);
    // A play loop shows without head or tail overlays. The second BeginPose inside does no harm,
    // since nothing it clears has been set since the first.
    ClearWalkOverlays();
}

// Changes only the body and the snores, leaving the head, face and tail tracks as they are. A name
// that the skeleton lacks falls back to standing.
void CatAnimationController::PlayBehaviorByName(std::string_view name, bool loop) {
    SetActive(_sleepingZzZObject, false);
    if (_skeletonAnimation) PlayBody(name, loop, 1, StandClip);
}

void CatAnimationController::ClearWalkOverlays() {
    if (!BeginPose()) return;
    PlayOverlay(_headTrackIndex, NoOverlay);
    PlayOverlay(_tailTrackIndex, NoOverlay);
}

// Needs a skeleton, so callers check for one first. A track with no entry gives an empty name,
// which PlayOverlay sees as equal to NoOverlay and leaves alone.
std::string_view CatAnimationController::PlayingClip(int track) const {
    const TrackEntryPtr entry = _skeletonAnimation->State()->Current(track);
    return entry ? entry->AnimationName() : std::string_view();
}

// Switches the body track to a clip, or to the fallback if the skeleton lacks it. When both are
// missing it logs the clips there are and leaves the current one running.
void CatAnimationController::PlayBody(std::string_view name, bool loop, float timeScale, std::string_view fallback) {
    // Records the name that was asked for, before any fallback replaces it.
    _lastAttemptedAnimation = name;
    if (name != PlayingClip(_behaviorTrackIndex) && !_skeletonAnimation->HasAnimation(name)) {
        if (!_skeletonAnimation->HasAnimation(fallback)) {
            Log::Error("[CatAnimation] {} Animation '{}' not found. Available: {}", Object().Name(), name,
                       ListClips(*_skeletonAnimation->Data()));
            return;
        }
        if (_enableDebugLog) {
            Log::Warning("[CatAnimation] {} Animation '{}' not found, using fallback '{}'", Object().Name(), name,
                         fallback);
        }
        name = fallback;
    }
    AnimationState& state = *_skeletonAnimation->State();
    TrackEntryPtr entry = state.Current(_behaviorTrackIndex);
    // A clip that is already current is not set again, so a caller can repeat its request each
    // frame without throwing the loop back to its start.
    if (!entry || entry->AnimationName() != name) entry = state.SetAnimation(_behaviorTrackIndex, name, loop);
    // Applied on every call, so a change of speed reaches a clip that is already running.
    if (entry) entry->TimeScale = timeScale;
}

void CatAnimationController::PlayOverlay(int track, std::string_view name) {
    // Keeps a running overlay going; setting it again would restart it, and a blink would jump to
    // a new random point.
    if (name == PlayingClip(track)) return;
    AnimationState& state = *_skeletonAnimation->State();
    if (name.empty()) {
        state.SetEmptyAnimation(track, OverlayMixOutSeconds);
    } else if (const TrackEntryPtr entry = state.SetAnimation(track, name, true)) {
        // Cats that set off together would otherwise blink together for ever.
        if (name == Blink) entry->TrackTime = Random::Shared().Range(0.f, entry->Duration());
    } else if (_enableDebugLog) {
        Log::Error("[CatAnimation] {} Overlay animation '{}' not found", Object().Name(), name);
    }
}

// Both lists are indexed by the value of Tail, so they must keep the order of that enum.
void CatAnimationController::PlayTail(Tail tail) {
    static constexpr std::string_view Front[] = {"tail@up_front_loop", "tail@wag_front_loop", "tail@down_front_loop"};
    static constexpr std::string_view Back[] = {"tail@up_back_loop", "tail@wag_back_loop", "tail@down_back_loop"};
    PlayOverlay(_tailTrackIndex, (_isFacingBack ? Back : Front)[static_cast<int>(tail)]);
}

// An unhappy cat holds its tail down whatever the weights say, and no random number is drawn for
// it.
CatAnimationController::Tail CatAnimationController::RollTail(float up, float wag, float down) const {
    if (HappinessLogic::IsUnhappy(_happinessState)) return Tail::Down;
    return Roll({Tail::Up, Tail::Wag, Tail::Down}, {up, wag, down});
}

// Only stores the choices; PlayMove puts them on the tracks. RollSitOverlays, by contrast, plays
// its choices at once.
void CatAnimationController::RollMoveOverlays() {
    _moveOverlays = {
        .Head = Roll({HeadUp, HeadDown, NoOverlay},
                     {_profile.MoveHeadWeightUp, _profile.MoveHeadWeightDown, _profile.MoveHeadWeightNeutral}),
        .Tail = RollTail(_profile.MoveTailWeightUp, _profile.MoveTailWeightWag, _profile.MoveTailWeightDown),
        .EndsAt = RollEndTime(_profile.MoveOverlayMinDurationSec, _profile.MoveOverlayMaxDurationSec),
    };
}

void CatAnimationController::RollSitOverlays() {
    static constexpr std::string_view Heads[] = {"head@up_sit_loop", HeadDownSitting, HeadRub, NoOverlay};
    PlayOverlay(_headTrackIndex, Roll(Heads, {_profile.SitHeadWeightUp, _profile.SitHeadWeightDown,
                                              _profile.SitHeadWeightRub, _profile.SitHeadWeightNeutral}));
    PlayTail(RollTail(_profile.SitTailWeightUp, _profile.SitTailWeightWag, _profile.SitTailWeightDown));
    _sitOverlaysEndAt = RollEndTime(_profile.SitOverlayMinDurationSec, _profile.SitOverlayMaxDurationSec);
}

// The skeleton and the effect anchor are set on every call, the icon only when the side changes.
// At a scale of -1 the skeleton is mirrored, and the icon moves from x -0.1 to 0.1 with its y
// kept.
void CatAnimationController::SetFlipX(bool flip) {
    if (!_skeletonAnimation) return;
    _skeletonAnimation->Skeleton()->SetScaleX(flip ? -1 : 1);
    if (_worldCatSkeleton) _worldCatSkeleton->SetEffectAnchorFlip(flip);
    // The exchange stands first in the condition so that the new side is remembered even for a cat
    // without an icon.
    if (std::exchange(_isFlipped, flip) == flip || !_representativeCatIconObject) return;
    const float x = flip ? RepresentativeIconFlippedLocalX : -RepresentativeIconFlippedLocalX;
    _representativeCatIconObject->SetLocalPosition(Vec2(x, _representativeCatIconObject->LocalPosition().y));
}

void CatAnimationController::ApplyCatSkin(int catIndex, std::span<const int> equippedSkinIds) {
    // This condition also does the work: ApplySkin runs inside it. The debug flag must stay last,
    // or skins would be applied only while logging is on.
    if (!_worldCatSkeleton || !_worldCatSkeleton->ApplySkin(catIndex, equippedSkinIds) || !_enableDebugLog) return;
    Log::Info("[CatAnimation] {} Applied skin: cat/{} + {} attachments", Object().Name(), catIndex,
              equippedSkinIds.size());
}

void CatAnimationController::PlayTapPunch() {
    if (!_skeletonAnimation) {
        Log::Error("[CatAnimationController] Missing required tap punch target. Cat={}", Object().Name());
        return;
    }
    const Handle<SceneObject> body = &_skeletonAnimation->Object();
    // Taken once, at the first tap. Reading it on each tap could catch the body in the middle of a
    // punch and make the distorted size the new base.
    if (!_tapPunchBaseScale) _tapPunchBaseScale = body->LocalScale();
    const Vec3 base = *_tapPunchBaseScale;
    // The old punch must end before the scale is reset, so that two tweens do not write to the
    // same body.
    _tapPunch.Kill();
    body->SetLocalScale(base);
    // The absolute value keeps the punch outward on a body with a negative scale, and z is left
    // out of it. Duration and vibrato are held to at least 0.01 and 1.
    _tapPunch =
        Tween::PunchScale(body, Vec3(glm::abs(Vec2(base)) * _tapPunchScale, 0), std::max(0.01f, _tapPunchDuration),
                          std::max(1, _tapPunchVibrato), _tapPunchElasticity)
            .OnKill([body, base] {
                // The callback holds its own handle and a copy of the base, not this component,
                // and checks the handle because the body may be gone by then.
                if (body) body->SetLocalScale(base);
            });
}

// The wish is stored apart from the suppression, so a request made while the icon is suppressed is
// not lost.
void CatAnimationController::SetRepresentativeIconActive(bool isActive) {
    _isIconWished = isActive;
    SetActive(_representativeCatIconObject, _isIconWished && !_isIconSuppressed);
}

void CatAnimationController::SetRepresentativeIconSuppressed(bool isSuppressed) {
    _isIconSuppressed = isSuppressed;
    // Applies the stored wish again: lifting the suppression shows the icon only if it was still
    // wanted.
    SetRepresentativeIconActive(_isIconWished);
}

}  // namespace qm
