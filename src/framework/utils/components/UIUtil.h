#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace qm {

namespace ComponentExtension {

/// At most one from each direct child, in their order.
template <class T>
std::vector<Handle<T>> GetComponentsOnlyInChildren_NonRecursive(const SceneObject& parent) {
    std::vector<Handle<T>> found;
    for (const auto& child : parent.ChildList()) {
        if (auto component = child->GetComponent<T>()) found.push_back(std::move(component));
    }
    return found;
}

}  // namespace ComponentExtension

namespace UIUtil {

/// What lies under the pointer, topmost first.
inline std::vector<UIHit> GetEventSystemRaycastResults() {
    std::vector<UIHit> hits;
    UIRaycast::All(Input::PointerPosition(), hits);
    return hits;
}

/// Only what lies on the layer "UI" counts.
inline bool IsPointerOverUIElement(std::span<const UIHit> hits = GetEventSystemRaycastResults()) {
    return std::ranges::any_of(hits, [](const UIHit& hit) { return hit.Object && hit.Object->Layer() == Layers::UI; });
}

/// Calls `action` with every `Handler` on the object's ancestors, nearest first.
template <class Handler, class Action>
void RouteUIEventToParents(ObjectRef object, Action action) {
    if (!object.Get() || !object.Get()->Parent()) return;
    for (const auto& handler : object.Get()->Parent()->GetComponentsInParent<Handler>(Inactive::Include)) {
        if (handler) action(*handler);
    }
}

}  // namespace UIUtil
}  // namespace qm
