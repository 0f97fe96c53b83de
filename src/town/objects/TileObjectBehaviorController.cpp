/*
 * Sets a tile object up from its game data row, and decides which animation, duration and settings
 * apply while a cat uses it. Awake finds the skeleton, the seats and the settings among the
 * children; Initialize then adds the object's identity and animation type. HasSkeletalInteraction
 * combines the two, and most other methods branch on it or on the parts it checks. Choices run
 * from the particular to the general: a resolver's answer, then the seat's settings, then the
 * object's own.
 */
#include "town/objects/TileObjectBehaviorController.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "core/text/Strings.h"
#include "data/gamedata/GameDataContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/SceneServices.h"
#include "town/registry/ICatCommandDispatcher.h"
#include "town/scene/TownRenderContext.h"
#include "town/visuals/TileObjectAnchorController.h"

namespace qm {
namespace {

// The shortest duration that a row can give: 0 or a negative number there becomes 0.1.
constexpr float MinInteractionSeconds = 0.1f;

// Entries are trimmed and blank ones dropped before the draw, so a list of nothing but blanks
// counts as empty and the caller can fall back. A name listed twice stays in the draw twice.
std::optional<std::string> TryPickAnimationName(const std::vector<std::string>& list) {
    std::vector<std::string> names;
    for (const std::string& entry : list) {
        if (std::string name = Trim(entry); !name.empty()) names.push_back(std::move(name));
    }
    if (names.empty()) return std::nullopt;
    return Random::Shared().Pick(names);
}

// Returns a view of one of its arguments and copies nothing, so the text behind both must outlive
// the result.
std::string_view OrDefault(std::string_view name, std::string_view fallback) {
    return name.empty() ? fallback : name;
}

}  // namespace

QM_COMPONENT(TileObjectBehaviorController);

void TileObjectBehaviorController::Awake() {
    _skeletalAnimation = Object().GetComponentInChildren<SkeletonAnimation>();
    _skeletalConfig = Object().GetComponentInChildren<TileObjectSkeletalInteractionConfig>(Inactive::Include);
    // Must come before the loop below, which needs _slotRoot to tell the seats' settings from the
    // object's.
    CollectSlots();
    for (const auto& config : Object().GetComponentsInChildren<TileObjectInteractionConfig>(Inactive::Include)) {
        // One seat's settings must not become those of the seats that have none.
        if (_slotRoot && config->Object().Parent() == _slotRoot) continue;
        _interactionConfig = config;
        break;
    }
}

// An id without a row is not an error: the object gets the default row and still counts as
// initialized. Calling this again enables the target anew, but leaves the permission set by
// SetCatInteractionAllowed as it was.
void TileObjectBehaviorController::Initialize(int tileObjectId, Vec3Int originCell, std::string tileInstanceId) {
    static const TileObjectData defaults;
    const TileObjectData* found = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    const TileObjectData& row = found ? *found : defaults;

    _tileObjectId = tileObjectId;
    _originCell = originCell;
    _tileInstanceId = std::move(tileInstanceId);
    _animationType = row.AnimationType;
    _interactionDurationSeconds = std::max(MinInteractionSeconds, row.InteractionDurationSec);
    _spriteAnimationList = row.SpriteAnimationList;
    _isRuntimeTargetEnabled = true;
    _reservations.clear();

    // The animation type is Sprite until the row is read, so the call from OnEnable does nothing
    // on an object not yet initialized. This one starts the idle clip.
    PlayIdleAnimation();
    // Set before the event, so that listeners which ask IsInitialized get true.
    _isInitialized = true;
    OnInitialized.Raise();
}

bool TileObjectBehaviorController::IsFlippedX() const {
    // An anchor above the object has the last word. Without one, a negative x scale means
    // mirrored, taken from the skeleton if there is one and from the object otherwise.
    if (const auto anchor = Object().GetComponentInParent<TileObjectAnchorController>(Inactive::Include)) {
        return anchor->IsFlipped();
    }
    const Skeleton* skeleton = _skeletalAnimation ? _skeletalAnimation->Skeleton() : nullptr;
    return (skeleton ? skeleton->ScaleX() : Object().LocalScale().x) < 0;
}

int TileObjectBehaviorController::GetCurrentSortingOrder() const {
    const auto renderer = Object().GetComponentInChildren<Renderer>();
    return renderer ? renderer->SortingOrder() : 0;
}

bool TileObjectBehaviorController::RaiseTapped() {
    // Counted before raising, because a listener may unsubscribe while it handles the tap. The
    // result is the same when the event is held back for a facility.
    const bool hasListeners = OnTapped.SubscriberCount() > 0;
    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(_tileObjectId);
    const bool isFacility = row && row->Type == TileObjectType::RegionPreset;
    if (!isFacility || TownRenderContext::IsInteractiveContext()) OnTapped.Raise();
    return hasListeners;
}

void TileObjectBehaviorController::SetRuntimeTargetEnabled(bool isEnabled) {
    _isRuntimeTargetEnabled = isEnabled;
    // Enabling the target again does not bring these reservations back; the owners have to claim
    // anew.
    if (!isEnabled) _reservations.clear();
}

void TileObjectBehaviorController::SetCatInteractionAllowed(bool allowed) {
    // Goes on only when the value changes from true to false. Forbidding twice, or allowing,
    // stores the value and sends nobody away.
    if (std::exchange(_isCatInteractionAllowed, allowed) == allowed || allowed) return;
    if (const auto cats = SceneServices::TryGet<ICatCommandDispatcher>()) {
        cats->ForceEndInteractionsTargeting(TargetId());
    }
}

bool TileObjectBehaviorController::HasSkeletalInteraction() const {
    // All three are needed. A row marked skeletal whose skeleton or settings are missing is
    // treated as an object with ordinary seats.
    return _animationType == TileObjectAnimationType::Skeletal && _skeletalAnimation && _skeletalConfig;
}

bool TileObjectBehaviorController::HasInteractionCapability() const {
    // Seats alone are enough, even on a skeletal object without the bone; its target then falls
    // back to a slot or to the object's position.
    return HasInteractionSlot() || (HasSkeletalInteraction() && HasSkeletalCatBone());
}

std::optional<int> TileObjectBehaviorController::FindCatBone() const {
    const Skeleton* skeleton = _skeletalAnimation ? _skeletalAnimation->Skeleton() : nullptr;
    if (!skeleton) return std::nullopt;
    const std::string_view name = _skeletalConfig ? _skeletalConfig->CatBoneName : std::string_view();
    return skeleton->FindBone(OrDefault(name, TileObjectSkeletalInteractionConfig::DefaultCatBoneName));
}

std::optional<TileObjectBehaviorController::BoneTransform> TileObjectBehaviorController::TryGetCatBoneWorldTransform()
    const {
    const auto bone = FindCatBone();
    if (!bone) return std::nullopt;
    // Safe to dereference, as FindCatBone gives a bone only when both the animation and its
    // skeleton exist.
    const Skeleton& skeleton = *_skeletalAnimation->Skeleton();
    const SceneObject& rig = _skeletalAnimation->Object();
    Vec2 scale = Vec2(rig.WorldScale()) * skeleton.BoneScale(*bone);
    if (IsFlippedX()) scale.x = -scale.x;
    return BoneTransform{rig.TransformPoint(Vec3(skeleton.BonePosition(*bone), 0)), Vec3(scale, 1)};
}

std::optional<Vec3> TileObjectBehaviorController::TryGetCatBoneWorldPosition() const {
    const auto bone = TryGetCatBoneWorldTransform();
    return bone ? std::optional(bone->WorldPosition) : std::nullopt;
}

// The result refers to a settings component or to the static defaults, so it should be read at
// once rather than kept.
const SeatSettings& TileObjectBehaviorController::GetSettingsForSlot(int slot) const {
    static const SeatSettings defaults;
    if (const Slot* seat = FindSlot(slot); seat && seat->Config) return *seat->Config;
    if (_interactionConfig) return *_interactionConfig;
    return defaults;
}

const SeatSettings& TileObjectBehaviorController::GetSettingsForOwner(int ownerId) const {
    // Slot -1 matches no seat, so an owner without a reservation gets the object's settings, or
    // the defaults.
    return GetSettingsForSlot(TryGetOwnerSlotIndex(ownerId).value_or(-1));
}

std::optional<std::string> TileObjectBehaviorController::TryGetRandomSpriteAnimationName() const {
    return TryPickAnimationName(_spriteAnimationList);
}

std::optional<std::string> TileObjectBehaviorController::TryGetSpriteAnimationNameForSlot(int slot) const {
    if (const Slot* seat = FindSlot(slot); seat && seat->Config) {
        // A seat whose list is empty or blank does not end the search; the object's list is tried
        // next.
        if (auto name = TryPickAnimationName(seat->Config->SlotAnimationList)) return name;
    }
    return TryGetRandomSpriteAnimationName();
}

std::optional<std::string> TileObjectBehaviorController::TryGetSlotAnimationName(int ownerId) const {
    // On a skeletal object the slot is only where the cat came from, so its clips do not apply.
    const Slot* seat = HasSkeletalInteraction() ? nullptr : FindSlot(TryGetOwnerSlotIndex(ownerId).value_or(-1));
    return seat && seat->Config ? TryPickAnimationName(seat->Config->SlotAnimationList) : std::nullopt;
}

std::optional<std::string> TileObjectBehaviorController::TryGetSpriteAnimationNameForOwner(int ownerId) const {
    if (_animationResolver) {
        if (std::string name = _animationResolver(ownerId); !name.empty()) return name;
    }
    if (auto name = TryGetSlotAnimationName(ownerId)) return name;
    return TryGetRandomSpriteAnimationName();
}

float TileObjectBehaviorController::GetInteractionDurationSecondsForOwner(int ownerId) const {
    const float resolved = _durationResolver ? _durationResolver(ownerId) : 0;
    // With a row of 3 seconds, a resolver that answers 0 or less leaves 3, and one that answers 5
    // gives 5.
    return resolved > 0 ? resolved : _interactionDurationSeconds;
}

void TileObjectBehaviorController::PlayIdleAnimation() {
    if (HasSkeletalInteraction()) PlayAnimation("Idle", IdleAnimationName, true);
}

void TileObjectBehaviorController::PlayInteractionAnimation() {
    const std::string_view name = _skeletalConfig ? _skeletalConfig->InteractionAnimationName : std::string_view();
    // Without skeletal settings the default clip is played, and it loops.
    PlayAnimation("Interaction", OrDefault(name, TileObjectSkeletalInteractionConfig::DefaultInteractionAnimationName),
                  !_skeletalConfig || _skeletalConfig->LoopInteractionAnimation);
}

void TileObjectBehaviorController::PlayAnimation(std::string_view purpose, std::string_view name, bool loop) {
    if (!_skeletalAnimation || !_skeletalAnimation->State()) return;
    if (_skeletalAnimation->HasAnimation(name)) {
        // Idle and interaction clips share track 0, so each replaces the other;
        // StopInteractionAnimation relies on this. When a clip is missing, the current one goes on
        // playing.
        _skeletalAnimation->State()->SetAnimation(0, name, loop);
    } else {
        Log::Warning("[TileObject] {} {} animation '{}' not found.", Object().Name(), purpose, name);
    }
}

void TileObjectBehaviorController::PlayInteractionParticle() {
    // The list is built on the first call and then kept, so particle systems added later are not
    // found.
    if (!_oneShotParticles) {
        _oneShotParticles = Object().GetComponentsInChildren<ParticleSystem>(Inactive::Include);
        std::erase_if(*_oneShotParticles,
                      [](const auto& system) { return system->PlaysOnAwake() || system->Settings().Loops; });
    }
    for (const auto& system : *_oneShotParticles) {
        // The handles may be older than this call, so each is tested first. A system that is still
        // playing is not started again.
        if (system && !system->IsPlaying()) system->Play();
    }
}

}  // namespace qm
