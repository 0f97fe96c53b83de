/*
 * Keeps track of which owner holds which seat of a tile object, and turns seats into places in the
 * world. The seats are read once from the scene, and reservations stand in the order in which they
 * were made. Claiming a seat and asking for a target both go through TryResolveSlotIndex, so with
 * the same requester and reservations they agree on the seat. On a skeletal object one reservation
 * takes the whole object, and its slot only tells where the cat walks up.
 */
#include <algorithm>
#include <limits>

#include "town/objects/TileObjectBehaviorController.h"

namespace qm {
namespace {

/// A child or grandchild, so that the controller may sit on the art's root or on the anchor above it.
Handle<SceneObject> FindSlotRoot(const SceneObject& object) {
    for (const auto& child : object.ChildList()) {
        if (child->Name() == TileObjectBehaviorController::SlotRootName) return child.get();
        for (const auto& grandchild : child->ChildList()) {
            if (grandchild->Name() == TileObjectBehaviorController::SlotRootName) return grandchild.get();
        }
    }
    return nullptr;
}

/// The first of the cheapest; a slot that costs infinity is never chosen.
template <class Cost>
std::optional<int> CheapestSlot(int slotCount, Cost costOf) {
    std::optional<int> best;
    double bestCost = Infinity;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (const double cost = costOf(slot); cost < bestCost) {
            best = slot;
            bestCost = cost;
        }
    }
    return best;
}

}  // namespace

// A slot's index is its marker's place among the root's children. The list is not emptied first,
// so a second call would add every seat again.
void TileObjectBehaviorController::CollectSlots() {
    _slotRoot = FindSlotRoot(Object());
    if (!_slotRoot) return;
    for (const auto& marker : _slotRoot->ChildList()) {
        _slots.push_back({marker->LocalPosition(), marker->GetComponent<TileObjectInteractionConfig>()});
    }
}

const TileObjectBehaviorController::Slot* TileObjectBehaviorController::FindSlot(int slot) const {
    return slot >= 0 && slot < GetInteractionSlotCount() ? &_slots[slot] : nullptr;
}

bool TileObjectBehaviorController::IsSlotTaken(int slot) const {
    // All slots of a skeletal object lead to the same bone, so any reservation takes them all.
    if (HasSkeletalInteraction()) return !_reservations.empty();
    return std::ranges::count(_reservations, slot, &Reservation::Slot) > 0;
}

// Slot 0 stands for the whole mount when blocking, whichever slot the cat came from. The present
// owner is let in again, so it can ask repeatedly without losing its place.
bool TileObjectBehaviorController::IsMountOpenTo(int ownerId) const {
    return !IsSlotBlocked(0) && (_reservations.empty() || CurrentOwnerId() == ownerId);
}

// Gives 0 when the seat or the requester is unknown. All seats then cost the same and CheapestSlot
// takes the lowest index.
float TileObjectBehaviorController::SquaredDistanceToSlot(int slot, std::optional<Vec3> requester) const {
    const auto seat = TryGetSlotWorldPosition(slot);
    return seat && requester ? glm::dot(*seat - *requester, *seat - *requester) : 0;
}

std::optional<int> TileObjectBehaviorController::ChooseOpenSlot(std::optional<Vec3> requester) const {
    return CheapestSlot(GetInteractionSlotCount(), [&](int slot) -> double {
        if (!IsSlotOpen(slot)) return Infinity;
        if (!_slotPriority) return SquaredDistanceToSlot(slot, requester);
        const int priority = _slotPriority(slot);
        // Cheapest wins, so priorities are negated: 5 and 2 become -5 and -2, and 5 is chosen. The
        // lowest int rules the seat out, and is caught first because negating it would overflow.
        return priority == std::numeric_limits<int>::min() ? double{Infinity} : -priority;
    });
}

std::optional<int> TileObjectBehaviorController::TryResolveSlotIndex(int ownerId, std::optional<Vec3> requester) const {
    if (ownerId == 0 || !IsTargetEnabled() || !HasInteractionCapability()) return std::nullopt;
    if (HasSkeletalInteraction()) {
        if (!IsMountOpenTo(ownerId)) return std::nullopt;
        const auto distance = [&](int slot) { return SquaredDistanceToSlot(slot, requester); };
        // The approach slot is worked out anew on each call, so it can change as the cat moves.
        // The 0 serves an object that has a bone but no slot markers.
        return CheapestSlot(GetInteractionSlotCount(), distance).value_or(0);
    }
    // A held seat is returned without asking whether it is still open, so a filter that changes
    // later does not move its owner.
    const auto held = TryGetOwnerSlotIndex(ownerId);
    return held ? held : ChooseOpenSlot(requester);
}

std::optional<int> TileObjectBehaviorController::TryClaimSlot(int ownerId, std::optional<Vec3> requester) {
    const auto slot = TryResolveSlotIndex(ownerId, requester);
    if (!slot) return std::nullopt;
    // An owner has at most one reservation, so a repeated claim updates the entry. The slot can
    // only differ from the old one on a skeletal object.
    if (const auto held = std::ranges::find(_reservations, ownerId, &Reservation::OwnerId);
        held != _reservations.end()) {
        held->Slot = *slot;
    } else {
        _reservations.push_back({ownerId, *slot});
    }
    return slot;
}

std::optional<int> TileObjectBehaviorController::TryGetOwnerSlotIndex(int ownerId) const {
    const auto held = std::ranges::find(_reservations, ownerId, &Reservation::OwnerId);
    return held == _reservations.end() ? std::nullopt : std::optional(held->Slot);
}

bool TileObjectBehaviorController::HasAvailableInteractionSlot(int requesterOwnerId) const {
    if (!IsTargetEnabled() || !HasInteractionCapability()) return false;
    if (HasSkeletalInteraction()) return IsMountOpenTo(requesterOwnerId);
    if (TryGetOwnerSlotIndex(requesterOwnerId)) return true;
    for (int slot = 0; slot < GetInteractionSlotCount(); ++slot) {
        if (IsSlotOpen(slot)) return true;
    }
    return false;
}

void TileObjectBehaviorController::Release(int ownerId) {
    const auto isTheirs = [&](const Reservation& held) { return held.OwnerId == ownerId; };
    // The entry is gone before the event is raised, so listeners already see the seat as free. An
    // owner that held nothing raises no event.
    if (std::erase_if(_reservations, isTheirs) > 0) OnSlotReleased.Raise(ownerId);
}

bool TileObjectBehaviorController::PruneInvalidReservations(const std::unordered_set<int>& validOwnerIds) {
    const auto isStale = [&](const Reservation& held) { return !validOwnerIds.contains(held.OwnerId); };
    return std::erase_if(_reservations, isStale) > 0;
}

bool TileObjectBehaviorController::TryBlockSlot(int slot) {
    // True only for the call that really adds the block; a second one for the same slot gets
    // false. A skeletal object with three markers has a total of 1, so only slot 0 can be blocked.
    return slot >= 0 && slot < TotalSlotCount() && !IsSlotTaken(slot) && _blockedSlots.insert(slot).second;
}

std::optional<Vec2> TileObjectBehaviorController::TryGetSlotLocalPosition(int slot) const {
    const Slot* seat = FindSlot(slot);
    return seat ? std::optional(seat->Position) : std::nullopt;
}

std::optional<Vec3> TileObjectBehaviorController::TryGetSlotWorldPosition(int slot) const {
    const Slot* seat = FindSlot(slot);
    if (!seat || !_slotRoot) return std::nullopt;
    // The marker's position was copied in CollectSlots, but the root's transform is read now, so
    // seats follow the object when it moves.
    return _slotRoot->TransformPoint(Vec3(seat->Position, 0));
}

std::optional<Vec3> TileObjectBehaviorController::TryGetAnyReservedSlotWorldPosition() const {
    if (_reservations.empty() || HasSkeletalInteraction()) return std::nullopt;
    return TryGetSlotWorldPosition(_reservations.front().Slot);
}

std::optional<Vec3> TileObjectBehaviorController::TryGetReservedSlotWorldPosition(int ownerId) const {
    if (HasSkeletalInteraction()) {
        if (ownerId != 0 && !_reservations.empty() && CurrentOwnerId() != ownerId) return std::nullopt;
        if (const auto bone = TryGetCatBoneWorldPosition()) return bone;
    }
    // Owner 0 never gets a reservation, so asking for 0 gives the seat of the earliest
    // reservation, or seat 0 if there is none.
    const int fallback = _reservations.empty() ? 0 : _reservations.front().Slot;
    return TryGetSlotWorldPosition(TryGetOwnerSlotIndex(ownerId).value_or(fallback));
}

Vec3 TileObjectBehaviorController::TargetWorldPosition() const {
    const auto place = HasSkeletalInteraction() ? TryGetCatBoneWorldPosition() : TryGetReservedSlotWorldPosition(0);
    return place.value_or(Object().Position());
}

std::optional<Vec3> TileObjectBehaviorController::TryResolveTargetWorldPosition(int ownerId,
                                                                                std::optional<Vec3> requester) const {
    const auto slot = TryResolveSlotIndex(ownerId, requester);
    if (!slot) return std::nullopt;
    // For a skeletal object the resolved slot only proves that the owner may come; the place
    // itself is the bone, if there is one.
    return HasSkeletalInteraction() ? TryGetReservedSlotWorldPosition(ownerId) : TryGetSlotWorldPosition(*slot);
}

}  // namespace qm
