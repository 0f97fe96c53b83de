/*
 * Keeps the tree of objects together: who owns whom, which objects are active, and in what order
 * they die. A placed object sits in one list, its parent's children or its scene's roots, and a
 * change of place goes through `Move`, which alters the tree first and then tells the components.
 * Activity is worked out from the parent downwards, and components react once the whole branch has
 * its new state. `Destroy` only queues the work with the scheduler, which also holds the memory of
 * what has died.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "core/Error.h"
#include "engine/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/tasks/Waits.h"

namespace qm {

ObjectRef::ObjectRef(SceneObject* object) : _object(object) {}

ObjectRef::ObjectRef(const Component* component)
    : _object(component && component->IsAlive() ? &component->Object() : nullptr) {}

Handle<SceneObject> SceneObject::Create(std::string name, ObjectRef parent) {
    const auto object = std::make_shared<SceneObject>();
    object->_name = std::move(name);
    if (parent.Get()) object->_layer = parent.Get()->_layer;
    // This gives the object its owner; until then only the local pointer keeps it alive. With no
    // parent it still goes through, since an object without a sibling list is not yet placed.
    object->SetParent(parent);
    return object.get();
}

void SceneObject::Destroy() {
    // The handle lets the queued call do nothing if the object has died in the meantime.
    Scheduler::DestroyLater([self = Handle(this)] {
        if (self) self->DestroyNow();
    });
}

void SceneObject::DestroyAfter(Seconds delay) {
    Delay(delay).OnDone([self = Handle(this)] { DestroyObject(self); });
}

void SceneObject::DestroyNow() {
    if (_isBeingDestroyed) return;
    _isBeingDestroyed = true;
    // The flag set above makes the object count as inactive, so its components are switched off
    // before any of them hears of the destruction.
    RefreshActivity();

    // Everything is told before anything dies, so that a component can still reach its relatives.
    std::vector<SceneObject*> objects;
    CollectForDestruction(objects);
    for (SceneObject* object : objects) {
        // The list is copied because a component may add others to it while it is being told.
        for (const auto& component : std::vector(object->_components)) component->AnnounceDestruction();
    }

    SceneObject* parent = _parent;
    objects.clear();
    // Collected anew, since the announcements may have changed what hangs beneath this object.
    CollectForDestruction(objects);
    Unlink();
    for (SceneObject* object : objects) {
        // The list is emptied before the first component dies, so nothing that `Die` does can
        // disturb this walk.
        for (const auto& component : std::exchange(object->_components, {})) component->Die();
        object->_children.clear();
        object->_parent = nullptr;
        object->EndLife();
    }
    if (parent && !parent->_isBeingDestroyed) parent->Notify(&Component::OnChildrenChanged);
}

void SceneObject::CollectForDestruction(std::vector<SceneObject*>& objects) {
    _isBeingDestroyed = true;
    Scheduler::KeepUntilFrameEnds(shared_from_this());
    objects.push_back(this);
    for (const auto& child : _children) child->CollectForDestruction(objects);
}

void SceneObject::KeepAcrossScenes() {
    MoveToScene(*Scenes::Persistent());
}

std::string SceneObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void SceneObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (const auto& child : _children) child->SetLayerRecursively(layer);
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(_isActiveSelf, active) != active) RefreshActivity();
}

void SceneObject::MarkCame() const {
    _cameInFrame = Time::FrameCount();
}

void SceneObject::RefreshActivity() {
    std::vector<Component*> affected;
    SpreadActivity(affected);
    Component::RefreshAll(affected);
}

// Sets the new state down the branch and gathers the components it concerns. It stops at an object
// whose state stays the same, as its descendants depend on nothing else above them: switching on a
// child of an inactive parent changes only its own switch. A root without a scene counts as
// inactive, which keeps an unplaced object asleep.
void SceneObject::SpreadActivity(std::vector<Component*>& affected) {
    const bool active = _isActiveSelf && !_isBeingDestroyed && (_parent ? _parent->_isActive : _scene != nullptr);
    if (std::exchange(_isActive, active) == active) return;
    if (active) MarkCame();
    for (const auto& component : _components) affected.push_back(component.get());
    for (const auto& child : _children) child->SpreadActivity(affected);
}

Handle<Scene> SceneObject::OwningScene() const {
    return _parent ? _parent->OwningScene() : _scene;
}

void SceneObject::SetParent(ObjectRef parent, bool keepWorldTransform) {
    SceneObject* target = parent.Get();
    if (target && target->IsWithin(*this)) throw ArgumentError("'" + Path() + "' cannot become its own descendant");
    if (target == _parent && SiblingList()) return;

    // Read while the object is still linked, so that one which becomes a root stays in the scene
    // it was in.
    const Handle<Scene> scene = OwningScene();
    // The local values are written directly, and `Move` marks the matrix stale afterwards. A world
    // scale of 6 under a parent scaled by 2 becomes a local 3; on an axis where the new parent's
    // scale is 0 the local scale stays. Only turns about z are converted: 10 degrees beneath 30,
    // moved beneath 15, become 25.
    if (keepWorldTransform) {
        const Vec3 position = Position();
        const Vec3 parentScale = target ? target->WorldScale() : Vec3(1);
        const Vec3 scale = WorldScale();
        for (int axis = 0; axis < 3; ++axis) {
            if (parentScale[axis] != 0) _localScale[axis] = scale[axis] / parentScale[axis];
        }
        for (const SceneObject* up = _parent; up; up = up->_parent) _localRotation.z += up->_localRotation.z;
        for (const SceneObject* up = target; up; up = up->_parent) _localRotation.z -= up->_localRotation.z;
        _localPosition = target ? target->InverseTransformPoint(position) : position;
    }
    Move(target, target ? nullptr : (scene ? scene : Scenes::Active()).Get());
}

void SceneObject::MoveToScene(Scene& scene) {
    // Becoming a root first turns the local transform into the world one, so the change of scene
    // below needs no conversion.
    if (_parent) SetParent(nullptr, true);
    if (_scene != &scene) Move(nullptr, &scene);
}

// The list that owns this object, or null while it has neither a parent nor a scene.
SceneObject::Siblings* SceneObject::SiblingList() const {
    return _parent ? &_parent->_children : _scene ? &_scene->_roots : nullptr;
}

// The returned pointer keeps the object alive between its old owner's list and the next one.
std::shared_ptr<SceneObject> SceneObject::Unlink() {
    auto self = SharedFrom(this);
    if (Siblings* siblings = SiblingList()) std::erase(*siblings, self);
    _parent = nullptr;
    _scene = nullptr;
    return self;
}

// One of `parent` and `scene` must be given, as the object is put into the list that they lead to.
// Notices go out only when the tree is whole again, first to the old parent, then to the new one,
// then to the object itself.
void SceneObject::Move(SceneObject* parent, Scene* scene) {
    if (_isBeingDestroyed) return;
    SceneObject* previous = _parent;
    auto self = Unlink();
    _parent = parent;
    _scene = scene;
    SiblingList()->push_back(std::move(self));
    InvalidateWorld();

    if (previous) previous->Notify(&Component::OnChildrenChanged);
    if (parent) parent->Notify(&Component::OnChildrenChanged);
    Notify(&Component::OnParentChanged);
    RefreshActivity();
}

void SceneObject::Notify(void (Component::*notice)()) {
    // Walked by index, since a notice may add a component and so move the list's storage; the new
    // one is then told as well.
    for (size_t i = 0; i < _components.size(); ++i) Guarded([&] { (*_components[i].*notice)(); });
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

std::vector<Handle<SceneObject>> SceneObject::Children() const {
    std::vector<Handle<SceneObject>> children;
    for (const auto& child : _children) children.emplace_back(child.get());
    return children;
}

int SceneObject::SiblingIndex() const {
    const Siblings* siblings = SiblingList();
    if (!siblings) return 0;
    const auto isThis = [this](const auto& sibling) { return sibling.get() == this; };
    return static_cast<int>(std::ranges::find_if(*siblings, isThis) - siblings->begin());
}

void SceneObject::SetSiblingIndex(int index) {
    Siblings* siblings = SiblingList();
    if (!siblings) return;
    const auto from = siblings->begin() + SiblingIndex();
    const auto to = siblings->begin() + Clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (from == to) return;
    // Only the objects between the two places shift by one. In A, B, C, D, moving A to index 2
    // gives B, C, A, D.
    from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
    if (_parent) _parent->Notify(&Component::OnChildrenChanged);
}

// Goes level by level through a queue that grows as it is read, so a nearer object wins over a
// deeper one. A longer path commits to the first object that matches its first name; if the rest
// is not beneath that one, the result is null.
Handle<SceneObject> SceneObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    std::vector<const SceneObject*> queue{this};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (const auto& child : queue[i]->_children) {
            if (child->_name == name) return slash == path.npos ? child.get() : child->Find(path.substr(slash + 1));
            if (!child->_children.empty()) queue.push_back(child.get());
        }
    }
    return nullptr;
}

// When collecting, the result stays empty, which is what keeps the recursion going; otherwise the
// first match ends it. This object's own components are looked at even if it is inactive.
// Downwards, `Skip` tests each child's own switch, so a search from an inactive object still finds
// children that are switched on themselves.
SceneObject::Match SceneObject::Search(Cast cast, Reach reach, Inactive inactive, std::vector<Match>* all) const {
    for (const auto& component : _components) {
        void* pointer = cast(component.get());
        if (!pointer) continue;
        // The pointer is already adjusted to the sought type, so it may only be cast back to that
        // same type.
        if (!all) return {pointer, component->Life()};
        all->push_back({pointer, component->Life()});
    }
    if (reach == Reach::Children) {
        for (const auto& child : _children) {
            if (inactive == Inactive::Skip && !child->_isActiveSelf) continue;
            if (Match match = child->Search(cast, reach, inactive, all); match.Pointer) return match;
        }
    } else if (reach == Reach::Parents) {
        const SceneObject* next = _parent;
        while (next && inactive == Inactive::Skip && !next->_isActive) next = next->_parent;
        if (next) return next->Search(cast, reach, inactive, all);
    }
    return {};
}

// Attaches a component without calling it, so that its object is set before any of its code that
// needs one runs.
Component& SceneObject::AddAsleep(ComponentFactory factory) {
    if (!IsAlive()) throw DeadHandleError("A component was added to the destroyed object '" + _name + "'");
    Component& component = *_components.emplace_back(factory());
    component._object = this;
    component._factory = factory;
    return component;
}

Component* SceneObject::Add(ComponentFactory factory) {
    Component& component = AddAsleep(factory);
    // Loading comes before `Refresh`, which may wake and enable the component.
    Guarded([&] { component.OnLoaded(); });
    component.Refresh();
    return &component;
}

}  // namespace qm
