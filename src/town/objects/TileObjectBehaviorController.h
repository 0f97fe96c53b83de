#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/Event.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "engine/scene/Component.h"
#include "town/objects/TileObjectInteractionConfig.h"
#include "town/registry/ICatTargetEntity.h"

namespace qm {

class ParticleSystem;
class SkeletonAnimation;

/// A tile object's side of everything that cats and the player do with it: its seats, its own animation, its taps.
///
/// Its seats are the children of "InteractionSlots". A skeletal object instead carries one cat on a bone, and those
/// children are only where the cat walks up to it. A `requester` is where the asking cat stands, if that is known.
class TileObjectBehaviorController final : public Component, public ICatTargetEntity {
public:
    static constexpr std::string_view SlotRootName = "InteractionSlots";
    static constexpr std::string_view IdleAnimationName = "tile_object@idle_loop";

    struct BoneTransform {
        Vec3 WorldPosition;
        Vec3 WorldScale;
    };

    Event<> OnInitialized;
    Event<> OnTapped;
    /// Gives the owner. Not raised for reservations that are dropped by disabling or pruning.
    Event<int> OnSlotReleased;

    /// Takes the rest from the object's row, and drops every reservation. Blocked seats stay blocked.
    void Initialize(int tileObjectId, Vec3Int originCell, std::string tileInstanceId = {});
    bool IsInitialized() const { return _isInitialized; }
    int TileObjectId() const { return _tileObjectId; }
    /// Empty for an object that is not in the save.
    const std::string& TileInstanceId() const { return _tileInstanceId; }
    void SetTileInstanceId(std::string id) { _tileInstanceId = std::move(id); }
    Vec3Int OriginCell() const { return _originCell; }
    void SetOriginCell(Vec3Int cell) { _originCell = cell; }
    /// Whether it is drawn mirrored.
    bool IsFlippedX() const;
    /// That of its first active renderer.
    int GetCurrentSortingOrder() const;
    /// Whether anybody listens. The facilities of a visited town do not hear it.
    bool RaiseTapped();

    // Who may come.

    bool IsTargetEnabled() const override { return IsActiveAndEnabled() && _isRuntimeTargetEnabled; }
    void SetRuntimeTargetEnabled(bool isEnabled);
    bool IsCatInteractionAllowed() const { return _isCatInteractionAllowed; }
    /// Forbidding it sends away the cats that are there and hides it from the others.
    void SetCatInteractionAllowed(bool allowed);
    bool HasSkeletalInteraction() const;
    bool HasSkeletalCatBone() const { return FindCatBone().has_value(); }
    bool HasInteractionSlot() const { return !_slots.empty(); }
    bool HasInteractionCapability() const;

    // A facility's say in how it is used.

    void SetSlotAvailabilityFilter(std::function<bool(int slot)> filter) { _slotFilter = std::move(filter); }
    /// The highest priority wins, however far the seat is.
    void SetSlotPriorityResolver(std::function<int(int slot)> resolver) { _slotPriority = std::move(resolver); }
    /// An empty name leaves the choice to the object.
    void SetInteractionAnimationResolver(std::function<std::string(int ownerId)> resolver) {
        _animationResolver = std::move(resolver);
    }
    /// So does a duration of 0.
    void SetInteractionDurationResolver(std::function<float(int ownerId)> resolver) {
        _durationResolver = std::move(resolver);
    }

    // Reservations.

    int CurrentOwnerId() const override { return _reservations.empty() ? 0 : _reservations.front().OwnerId; }
    bool TryReserve(int ownerId) override { return TryClaimSlot(ownerId).has_value(); }
    std::optional<int> TryClaimSlot(int ownerId, std::optional<Vec3> requester = {});
    /// The seat that the owner holds or would get.
    std::optional<int> TryResolveSlotIndex(int ownerId, std::optional<Vec3> requester = {}) const;
    std::optional<int> TryGetOwnerSlotIndex(int ownerId) const;
    bool HasAvailableInteractionSlot(int requesterOwnerId) const;
    void Release(int ownerId) override;
    /// Drops the reservations of all other owners, and tells whether there were any.
    bool PruneInvalidReservations(const std::unordered_set<int>& validOwnerIds);

    /// Keeps cats off a free seat while something lies on it.
    bool TryBlockSlot(int slot);
    void ReleaseBlockedSlot(int slot) { _blockedSlots.erase(slot); }
    bool IsSlotBlocked(int slot) const { return _blockedSlots.contains(slot); }
    bool IsSlotUsable(int slot) const { return !_slotFilter || _slotFilter(slot); }

    int GetInteractionSlotCount() const { return static_cast<int>(_slots.size()); }
    int TotalSlotCount() const { return HasSkeletalInteraction() ? 1 : GetInteractionSlotCount(); }
    int OccupiedSlotCount() const { return static_cast<int>(_reservations.size()); }
    int BlockedSlotCount() const { return static_cast<int>(_blockedSlots.size()); }
    int AvailableSlotCount() const { return std::max(0, TotalSlotCount() - OccupiedSlotCount() - BlockedSlotCount()); }

    // Where cats go.

    Vec3 TargetWorldPosition() const override;
    std::optional<Vec2> TryGetSlotLocalPosition(int slot) const;
    std::optional<Vec3> TryGetSlotWorldPosition(int slot) const;
    std::optional<Vec3> TryGetAnyReservedSlotWorldPosition() const;
    /// The owner's place; for one who has none, somebody else's or the first.
    std::optional<Vec3> TryGetReservedSlotWorldPosition(int ownerId) const;
    /// The place that the owner holds or would get.
    std::optional<Vec3> TryResolveTargetWorldPosition(int ownerId, std::optional<Vec3> requester = {}) const;
    std::optional<BoneTransform> TryGetCatBoneWorldTransform() const;
    std::optional<Vec3> TryGetCatBoneWorldPosition() const;

    // How a cat is shown there.

    /// Facing and sorting: the seat's own, or else the object's.
    const SeatSettings& GetSettingsForSlot(int slot) const;
    const SeatSettings& GetSettingsForOwner(int ownerId) const;
    /// These pick at random among the seat's clips, or else the object's.
    std::optional<std::string> TryGetSpriteAnimationNameForSlot(int slot) const;
    std::optional<std::string> TryGetSpriteAnimationNameForOwner(int ownerId) const;
    std::optional<std::string> TryGetRandomSpriteAnimationName() const;
    /// Only among the clips of the seat that the owner holds.
    std::optional<std::string> TryGetSlotAnimationName(int ownerId) const;
    float InteractionDurationSeconds() const { return _interactionDurationSeconds; }
    float GetInteractionDurationSecondsForOwner(int ownerId) const;

    // The object's own show.

    Handle<SkeletonAnimation> SkeletalAnimation() const { return _skeletalAnimation; }
    void PlayInteractionAnimation();
    void StopInteractionAnimation() { PlayIdleAnimation(); }
    /// Starts the particle systems that neither loop nor play by themselves.
    void PlayInteractionParticle();

private:
    struct Slot {
        Vec2 Position;
        Handle<TileObjectInteractionConfig> Config;
    };
    /// On a skeletal object the slot is the one from which the cat came.
    struct Reservation {
        int OwnerId;
        int Slot;
    };

    void Awake() override;
    void OnEnable() override { PlayIdleAnimation(); }
    void OnDisable() override { _reservations.clear(); }

    void CollectSlots();
    const Slot* FindSlot(int slot) const;
    bool IsSlotTaken(int slot) const;
    bool IsSlotOpen(int slot) const { return IsSlotUsable(slot) && !IsSlotBlocked(slot) && !IsSlotTaken(slot); }
    bool IsMountOpenTo(int ownerId) const;
    std::optional<int> ChooseOpenSlot(std::optional<Vec3> requester) const;
    float SquaredDistanceToSlot(int slot, std::optional<Vec3> requester) const;
    std::optional<int> FindCatBone() const;
    void PlayIdleAnimation();
    void PlayAnimation(std::string_view purpose, std::string_view name, bool loop);

    int _tileObjectId = 0;
    Vec3Int _originCell{0};
    std::string _tileInstanceId;
    TileObjectAnimationType _animationType = TileObjectAnimationType::Sprite;
    float _interactionDurationSeconds = 3;
    std::vector<std::string> _spriteAnimationList;
    bool _isInitialized = false;
    bool _isRuntimeTargetEnabled = true;
    bool _isCatInteractionAllowed = true;

    Handle<SceneObject> _slotRoot;
    std::vector<Slot> _slots;
    std::vector<Reservation> _reservations;
    std::set<int> _blockedSlots;

    std::function<bool(int)> _slotFilter;
    std::function<int(int)> _slotPriority;
    std::function<std::string(int)> _animationResolver;
    std::function<float(int)> _durationResolver;

    Handle<TileObjectInteractionConfig> _interactionConfig;
    Handle<SkeletonAnimation> _skeletalAnimation;
    Handle<TileObjectSkeletalInteractionConfig> _skeletalConfig;
    std::optional<std::vector<Handle<ParticleSystem>>> _oneShotParticles;
};

}  // namespace qm
