/*
 * Keeps a component's callbacks in step with its state. Refresh compares the component's own flags
 * with its object's activity and makes the calls that are due; enabling, disabling and destruction
 * set a flag and then go through it. Destruction has two parts: AnnounceDestruction runs the
 * callbacks while the object can still be reached, and Die then lets go of it. A registry at the
 * end maps names to the factories that templates use.
 */
#include "engine/scene/Component.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Scheduler.h"
#include "engine/tasks/Routine.h"

namespace qm {

void Component::SetEnabled(bool enabled) {
    if (std::exchange(_isEnabled, enabled) != enabled) Refresh();
}

// Each flag changes before its callback runs, so a callback that leads back here does not set off
// the same one again.
void Component::Refresh() {
    const auto isPresent = [this] { return !_isBeingDestroyed && _object->IsActive(); };
    if (isPresent() && !std::exchange(_hasAwoken, true)) Guarded([this] { Awake(); });

    // Presence is asked anew, since Awake may have destroyed the component or switched its object
    // off.
    const bool shouldRun = _isEnabled && isPresent();
    if (std::exchange(_isRunning, shouldRun) != shouldRun) {
        if (shouldRun) Scheduler::Enlist(*this);
        Guarded([&] { shouldRun ? OnEnable() : OnDisable(); });
    }
    // Disabling the component alone leaves its routines running; they stop once the object is
    // inactive or destruction has begun.
    if (!isPresent()) StopAllRoutines();
}

void Component::RefreshAll(std::vector<Component*>& components) {
    if (!std::ranges::is_sorted(components, {}, &Component::ExecutionOrder)) {
        std::ranges::stable_sort(components, {}, &Component::ExecutionOrder);
    }
    // One that an earlier callback destroyed keeps its memory until the frame ends.
    for (Component* component : components) component->Refresh();
}

void Component::Destroy() {
    Scheduler::DestroyLater([self = Handle(this)] {
        if (self) self->DestroyNow();
    });
}

void Component::DestroyNow() {
    if (_isBeingDestroyed) return;
    AnnounceDestruction();
    if (!_object) return;
    // Keeps the component alive while its entry in the object's list is erased, as Die still has
    // to run on it.
    const auto self = SharedFrom(this);
    std::erase(_object->_components, self);
    Die();
}

void Component::AnnounceDestruction() {
    if (std::exchange(_isBeingDestroyed, true)) return;
    // With the flag set, Refresh finds the component absent: if it was running it gets OnDisable,
    // and its routines stop, before the token is cancelled.
    Refresh();
    if (_destruction) _destruction->Cancel();
    if (_hasAwoken) Guarded([this] { OnDestroy(); });
}

void Component::Die() {
    _isBeingDestroyed = true;
    Scheduler::KeepUntilFrameEnds(shared_from_this());
    StopAllRoutines();
    EndLife();
    _object = nullptr;
}

CancellationToken Component::DestroyToken() {
    if (!_destruction) _destruction.emplace();
    // A token first asked for during or after destruction comes already cancelled.
    if (_isBeingDestroyed) _destruction->Cancel();
    return _destruction->Token();
}

void Component::StopAllRoutines() {
    // All are unwound before any waiter is woken, or one routine could run on from another's end.
    const auto routines = std::exchange(_routines, {});
    for (const auto& routine : routines) routine->Unwind();
    for (const auto& routine : routines) routine->Settle();
}

namespace ComponentTypes {
namespace {

// The keys are views, so the names must outlive the registry; QM_COMPONENT passes literals.
struct Registry {
    std::unordered_map<std::string_view, ComponentFactory> Factories;
    std::unordered_map<std::string_view, std::string_view> Implied;
};

// Built on first use, because QM_COMPONENT registers during static initialisation, whose order
// across source files is not fixed.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// The first entry for a name or an attribute stays, and repeating a name returns false. That
// happens when several sources include a header with QM_COMPONENT.
bool Register(std::string_view name, ComponentFactory factory, std::initializer_list<std::string_view> implying) {
    for (const std::string_view attribute : implying) TheRegistry().Implied.emplace(attribute, name);
    return TheRegistry().Factories.emplace(name, factory).second;
}

ComponentFactory Find(std::string_view name) {
    const auto found = TheRegistry().Factories.find(name);
    return found == TheRegistry().Factories.end() ? nullptr : found->second;
}

std::string_view ImpliedBy(std::string_view attribute) {
    const auto found = TheRegistry().Implied.find(attribute);
    return found == TheRegistry().Implied.end() ? std::string_view() : found->second;
}

}  // namespace ComponentTypes
}  // namespace qm
