#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "engine/scene/SceneObject.h"

namespace qm {

class Fields;
class Template;
struct ObjectNode;

using TemplateRef = std::shared_ptr<const Template>;

/// An optional reference that a template left unbound: no attribute set it and no object of its name was there.
struct UnboundReference {
    std::string Where;  ///< "Art/UI/Prefab/Window/TownHallWindow.xml:2"
    std::string Tag;    ///< The component's, "TownHallWindow"
    std::string Field;  ///< "bookButton"
};

/// A tree of objects described in XML, from which any number of instances are made. See docs/templates.md.
class Template {
public:
    /// None when there is no such file, or when it is malformed, which is logged with its file and line.
    static TemplateRef Load(std::string_view path);
    /// From text, for tests.
    static TemplateRef Parse(std::string_view xml, std::string_view path = "Inline");

    explicit Template(std::shared_ptr<const ObjectNode> root) : _root(std::move(root)) {}

    /// The name of its root object.
    const std::string& Name() const;
    /// Makes its objects under `parent`, or in the active scene. `prepare` sees them bound, before anything awakes.
    /// A value that does not parse makes nothing and throws a FormatError with its file and line.
    Handle<SceneObject> Instantiate(ObjectRef parent = {}, const std::function<void(SceneObject&)>& prepare = {}) const;
    /// The same, giving a component of the root.
    template <class T>
    Handle<T> Instantiate(ObjectRef parent = {}) const {
        const auto root = Instantiate(parent);
        return root ? root->GetComponent<T>() : nullptr;
    }

    /// While `into` is set, every template made adds to it the optional references that it leaves unbound: what a
    /// component goes without, for the content check. Gives the list that was set before.
    static std::vector<UnboundReference>* CollectUnboundReferences(std::vector<UnboundReference>* into);

private:
    friend class ObjectBuilder;

    std::shared_ptr<const ObjectNode> _root;
};

namespace detail {
bool ReadSettings(std::string_view path, const std::function<void(Fields&)>& bind);
}

/// Settings that belong to no object: an XML resource whose root element sets the fields of a `T` with a `Bind`.
/// None when there is no such file.
template <class T>
std::shared_ptr<const T> LoadSettings(std::string_view path) {
    return Resources::Cached<const T>(path, [path] {
        auto settings = std::make_shared<T>();
        return detail::ReadSettings(path, [&](Fields& fields) { settings->Bind(fields); }) ? settings : nullptr;
    });
}

}  // namespace qm
