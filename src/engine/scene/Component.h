#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "core/ProcessState.h"
#include "core/async/Cancellation.h"
#include "engine/scene/SceneObject.h"

namespace qm {

class Fields;

namespace detail {
struct RoutineState;
}

/// A piece of behaviour on a scene object. Its life runs: fields bound, `OnLoaded`, `Awake` when its object is first
/// active, `OnEnable`, `Start`, the per-frame calls, `OnDisable`, `OnDestroy`. An error in any of them is logged and
/// the frame goes on. A component that does not override a per-frame call is not visited for it.
class Component : public Shared {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Throws once the component is destroyed.
    SceneObject& Object() const {
        if (!_object) detail::ThrowDeadHandle(typeid(*this), true);
        return *_object;
    }

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled);
    /// True from `OnEnable` to `OnDisable`.
    bool IsActiveAndEnabled() const { return _isRunning; }

    /// Destroys this component, not its object, at the end of this frame's updates.
    void Destroy();
    void DestroyNow();
    /// Cancelled just before `OnDestroy`.
    CancellationToken DestroyToken();
    void StopAllRoutines();

    template <class T>
    Handle<T> GetComponent() const {
        return Object().GetComponent<T>();
    }

protected:
    /// Names the fields that a template may set and a copy carries over. See docs/templates.md.
    virtual void Bind(Fields&) {}
    /// Its fields are set. Like the three notices below, this also comes while the object is inactive.
    virtual void OnLoaded() {}
    virtual void OnParentChanged() {}
    /// A child of its object was added, removed or reordered.
    virtual void OnChildrenChanged() {}
    /// Its world matrix has gone stale. Only take note here: the notice comes again once the matrix has been read.
    virtual void OnTransformChanged() {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    /// Once, before its first update.
    virtual void Start() {}
    virtual void OnDisable() {}
    /// Only for a component that awoke. The objects that go with it can still be reached.
    virtual void OnDestroy() {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// Lower orders awake, start and update first.
    virtual int ExecutionOrder() const { return 0; }

private:
    friend class Application;
    friend class ObjectBuilder;
    friend class SceneObject;
    friend class Scheduler;
    friend struct detail::RoutineState;

    /// A component's standing in one of the per-frame lists.
    struct Duty {
        bool IsWanted = true;
        bool IsListed = false;
    };

    // The defaults run once and take the component off their list; they are private so that no override calls them.
    virtual void Update() { _update.IsWanted = false; }
    virtual void LateUpdate() { _lateUpdate.IsWanted = false; }

    /// Brings the callbacks in line with its own and its object's switches.
    void Refresh();
    static void RefreshAll(std::vector<Component*>& components);
    void AnnounceDestruction();
    void Die();

    SceneObject* _object = nullptr;
    ComponentFactory _factory = nullptr;
    std::optional<CancellationSource> _destruction;
    std::vector<std::shared_ptr<detail::RoutineState>> _routines;
    Duty _update;
    Duty _lateUpdate;
    bool _isEnabled = true;
    bool _isRunning = false;
    bool _hasAwoken = false;
    bool _hasStarted = false;
    bool _isBeingDestroyed = false;
};

/// The components that templates can name.
namespace ComponentTypes {

bool Register(std::string_view name, ComponentFactory factory, std::initializer_list<std::string_view> implying);
ComponentFactory Find(std::string_view name);
/// The component that an attribute of an object belongs to; empty when there is none.
std::string_view ImpliedBy(std::string_view attribute);

}  // namespace ComponentTypes
}  // namespace qm

/// Beside a component's class: lets templates name it. Any further arguments are attributes that, written on an
/// object, give it this component: `QM_COMPONENT(UIRect, "anchor", "size");`
#define QM_COMPONENT(Type, ...)                                                                         \
    [[maybe_unused]] static const bool QM_UNIQUE(registeredComponent) = ::qm::ComponentTypes::Register( \
        #Type, []() -> std::shared_ptr<::qm::Component> { return std::make_shared<Type>(); }, {__VA_ARGS__})
