#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"

namespace qm {

class Component;
class Scene;
class SceneObject;

using ComponentFactory = std::shared_ptr<Component> (*)();

/// Whether a search also looks at inactive objects.
enum class Inactive { Skip, Include };

/// A parameter that takes an object or any of its components, by reference, pointer or handle; or none.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(SceneObject* object);
    ObjectRef(SceneObject& object) : ObjectRef(&object) {}
    ObjectRef(const Component* component);
    ObjectRef(const Component& component) : ObjectRef(&component) {}
    template <class T>
    ObjectRef(const Handle<T>& handle) : ObjectRef(handle.Get()) {}

    SceneObject* Get() const { return _object.Get(); }

private:
    Handle<SceneObject> _object;
};

/// A node of a scene: a name, a place in space, children, and the components that give it behaviour. Its parent or
/// its scene owns it; everybody else holds a handle.
class SceneObject final : public Shared {
public:
    /// A new, active object under `parent`, or at the root of the active scene.
    static Handle<SceneObject> Create(std::string name, ObjectRef parent = {});
    /// A deep copy. References among the copied objects lead to the copies; only bound fields are carried over.
    Handle<SceneObject> Clone(ObjectRef parent) const;

    /// Destroys it with its descendants at the end of this frame's updates.
    void Destroy();
    void DestroyAfter(Seconds delay);
    void DestroyNow();
    /// Moves it to the root of the scene that is never unloaded.
    void KeepAcrossScenes();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// "Root/Child/Name", for messages.
    std::string Path() const;
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    void SetLayerRecursively(int layer);

    /// Its own switch.
    bool IsActiveSelf() const { return _isActiveSelf; }
    /// Its own switch and those of all its ancestors.
    bool IsActive() const { return _isActive; }
    /// Wakes, enables or disables the components beneath it before returning.
    void SetActive(bool active);
    /// The frame in which it last came into the hierarchy's activity, or was told that it came anew (`MarkCame`): what
    /// a press on it is judged against.
    int64_t CameInFrame() const { return _cameInFrame; }
    void MarkCame() const;

    // The tree.

    Handle<Scene> OwningScene() const;
    Handle<SceneObject> Parent() const { return _parent; }
    /// Becomes the last child of `parent`, or a root of its scene. Keeps its local transform unless told otherwise.
    void SetParent(ObjectRef parent, bool keepWorldTransform = false);
    /// Becomes a root of `scene`.
    void MoveToScene(Scene& scene);
    /// True for `ancestor` itself too.
    bool IsWithin(const SceneObject& ancestor) const;
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Handle<SceneObject> Child(int index) const { return _children.at(index).get(); }
    /// A copy of the list, safe to walk while the tree changes.
    std::vector<Handle<SceneObject>> Children() const;
    /// The lists themselves, for hot walks that change nothing.
    std::span<const std::shared_ptr<SceneObject>> ChildList() const { return _children; }
    std::span<const std::shared_ptr<Component>> ComponentList() const { return _components; }
    SceneObject* ParentPointer() const { return _parent; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
    /// The nearest descendant of that name, active or not. In "A/B", B is looked for beneath A.
    Handle<SceneObject> Find(std::string_view path) const;

    // The transform. Rotations are in degrees, applied about z, then x, then y.

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position);
    /// Keeps z.
    void SetLocalPosition(Vec2 position) { SetLocalPosition(Vec3(position, _localPosition.z)); }
    Vec3 LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Vec3 degrees);
    void SetLocalRotation(float degreesAboutZ) { SetLocalRotation(Vec3(0, 0, degreesAboutZ)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vec3(scale)); }
    Vec3 Position() const { return WorldMatrix()[3]; }
    void SetPosition(Vec3 position);
    /// Keeps z.
    void SetPosition(Vec2 position) { SetPosition(Vec3(position, Position().z)); }
    /// The turn of its x axis in the world's plane.
    float WorldAngle() const;
    /// The product of its own and its ancestors' scales, signs included.
    Vec3 WorldScale() const;
    const Mat4& WorldMatrix() const {
        if (_isWorldStale) ComputeWorldMatrix();
        return _world;
    }
    /// Changes whenever the world matrix does, for those who cache something derived from it.
    uint32_t TransformVersion() const {
        WorldMatrix();
        return _transformVersion;
    }
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix() * Vec4(local, 1); }
    Vec2 TransformPoint(Vec2 local) const { return TransformPoint(Vec3(local, 0)); }
    /// Along an axis that is scaled to nothing the result is 0.
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 InverseTransformPoint(Vec2 world) const { return InverseTransformPoint(Vec3(world, Position().z)); }

    // Components. `T` may be an interface. Searches go in hierarchy order and begin with this object.

    /// On an active object the component awakes and is enabled before this returns.
    template <class T>
    Handle<T> AddComponent() {
        return static_cast<T*>(Add([]() -> std::shared_ptr<Component> { return std::make_shared<T>(); }));
    }
    template <class T>
    Handle<T> GetOrAddComponent() {
        const Handle<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }
    template <class T>
    Handle<T> GetComponent() const {
        return First<T>(Reach::Self, Inactive::Include);
    }
    template <class T>
    Handle<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        return First<T>(Reach::Children, inactive);
    }
    template <class T>
    Handle<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
        return First<T>(Reach::Parents, inactive);
    }
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        return All<T>(Reach::Self, Inactive::Include);
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        return All<T>(Reach::Children, inactive);
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInParent(Inactive inactive = Inactive::Skip) const {
        return All<T>(Reach::Parents, inactive);
    }

private:
    friend class Component;
    friend class ObjectBuilder;
    friend class Scene;

    enum class Reach { Self, Children, Parents };
    using Siblings = std::vector<std::shared_ptr<SceneObject>>;
    /// Gives the component as the type that is sought, or null.
    using Cast = void* (*)(Component*);
    struct Match {
        void* Pointer = nullptr;
        LifeToken Life;
    };

    template <class T>
    static void* CastTo(Component* component) {
        return dynamic_cast<T*>(component);
    }
    template <class T>
    Handle<T> First(Reach reach, Inactive inactive) const {
        Match match = Search(&CastTo<T>, reach, inactive, nullptr);
        return {static_cast<T*>(match.Pointer), std::move(match.Life)};
    }
    template <class T>
    std::vector<Handle<T>> All(Reach reach, Inactive inactive) const {
        std::vector<Match> matches;
        Search(&CastTo<T>, reach, inactive, &matches);
        std::vector<Handle<T>> found;
        for (Match& match : matches) found.emplace_back(static_cast<T*>(match.Pointer), std::move(match.Life));
        return found;
    }
    /// Collects every match into `all`; without it, gives the first.
    Match Search(Cast cast, Reach reach, Inactive inactive, std::vector<Match>* all) const;

    Component* Add(ComponentFactory factory);
    Component& AddAsleep(ComponentFactory factory);
    Siblings* SiblingList() const;
    std::shared_ptr<SceneObject> Unlink();
    void Move(SceneObject* parent, Scene* scene);
    void Notify(void (Component::*notice)());
    void RefreshActivity();
    void SpreadActivity(std::vector<Component*>& affected);
    void CollectForDestruction(std::vector<SceneObject*>& objects);
    void InvalidateWorld();
    void ComputeWorldMatrix() const;

    std::string _name;
    SceneObject* _parent = nullptr;
    /// Set on roots only, and not on those still being built.
    Scene* _scene = nullptr;
    Siblings _children;
    std::vector<std::shared_ptr<Component>> _components;
    Vec3 _localPosition{0};
    Vec3 _localRotation{0};
    Vec3 _localScale{1};
    mutable Mat4 _world{1};
    mutable uint32_t _transformVersion = 0;
    mutable bool _isWorldStale = true;
    int _layer = 0;
    /// A record for the press rule, not part of what the object is.
    mutable int64_t _cameInFrame = 0;
    bool _isActiveSelf = true;
    bool _isActive = false;
    bool _isBeingDestroyed = false;
};

/// Switches an object, or a component's object, if there is one: for the optional parts of a template.
inline void SetActive(ObjectRef object, bool active) {
    if (object.Get()) object.Get()->SetActive(active);
}

/// Destroys an object, or a component's whole object, at the end of this frame's updates if there is one.
inline void DestroyObject(ObjectRef object) {
    if (object.Get()) object.Get()->Destroy();
}

/// Destroys every object of a list that is still there, and empties the list: the cells that a window spawned.
template <class T>
void DestroyObjects(std::vector<T>& objects) {
    for (const T& object : std::exchange(objects, {})) DestroyObject(object);
}

}  // namespace qm
