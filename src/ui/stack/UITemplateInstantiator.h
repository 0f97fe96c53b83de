#pragma once

#include "engine/scene/Component.h"
#include "engine/templates/Template.h"

/// Makes cells from a pattern: a resource, or an object inside the window, which is switched off for good.
/// The copy is switched on. No pattern gives none.
namespace qm::UITemplateInstantiator {

inline Handle<SceneObject> Instantiate(const Handle<SceneObject>& source, ObjectRef parent) {
    if (!source) return nullptr;
    source->SetActive(false);
    const auto clone = source->Clone(parent);
    clone->SetActive(true);
    return clone;
}

inline Handle<SceneObject> Instantiate(const TemplateRef& source, ObjectRef parent) {
    const auto clone = source ? source->Instantiate(parent) : nullptr;
    SetActive(clone, true);
    return clone;
}

template <std::derived_from<Component> T>
Handle<T> Instantiate(const Handle<T>& source, ObjectRef parent) {
    return source ? Instantiate(Handle(&source->Object()), parent)->template GetComponent<T>() : nullptr;
}

}  // namespace qm::UITemplateInstantiator
