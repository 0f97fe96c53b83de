/*
 * Turns an expanded template or an existing tree into live objects in separate passes. `Build` or
 * `Copy` first makes the objects with their components asleep and notes each component in `_made`.
 * Then the fields are filled, from XML and object names or from the original's fields, and
 * `OnLoaded` is called. Last the tree gets its parent or scene. The order matters: a reference can
 * point at anything in the tree, so all of it must exist before binding starts.
 */
#include "engine/templates/ObjectBuilder.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateExpander.h"

namespace qm {
namespace {

std::vector<UnboundReference>* unboundReferences = nullptr;

/// "_priceText", "priceText" and "PriceText" all name one field.
bool SameName(std::string_view field, std::string_view written) {
    // Only the written name may lose an underscore, and only the first letter ignores case, so
    // "Pricetext" does not name `priceText`. Comparing the sizes first keeps `written[0]` within
    // bounds.
    if (written.starts_with('_')) written.remove_prefix(1);
    return field.size() == written.size() && !field.empty() && std::tolower(field[0]) == std::tolower(written[0]) &&
           field.substr(1) == written.substr(1);
}

std::string ObjectNameFor(std::string_view field) {
    std::string name(field);
    name[0] = static_cast<char>(std::toupper(name[0]));
    return name;
}

void CollectByPrefix(const SceneObject& parent, std::string_view prefix, std::vector<SceneObject*>& found) {
    // A child that matches is taken without looking inside it; only the others are searched
    // deeper. `parent` itself is not tested.
    for (const auto& child : parent.ChildList()) {
        child->Name().starts_with(prefix) ? found.push_back(child.get()) : CollectByPrefix(*child, prefix, found);
    }
}

/// The objects that a reference names, sought beneath `scope` and then beneath each of its ancestors in turn.
std::vector<SceneObject*> Resolve(SceneObject& scope, std::string_view name) {
    // The climb stops at the first level that yields anything, so the nearest match wins. While a
    // template is bound its root has no parent yet, so names resolve within the new tree alone.
    // For "*" the prefix is empty, which gives the direct children of the nearest object that has
    // any.
    if (name == ".") return {&scope};
    std::vector<SceneObject*> found;
    for (SceneObject* around = &scope; around && found.empty(); around = around->ParentPointer()) {
        if (name.ends_with('*')) {
            CollectByPrefix(*around, name.substr(0, name.size() - 1), found);
        } else if (const auto descendant = around->Find(name)) {
            found.push_back(descendant.Get());
        } else if (around->Name() == name) {
            found.push_back(around);
        }
    }
    if (found.empty()) throw NotFoundError(fmt::format("there is no object '{}'", name));
    return found;
}

int ParseLayer(std::string_view name) {
    const auto layer = Layers::Find(name);
    if (!layer) throw FormatError("there is no such layer");
    return *layer;
}

/// One number turns about z.
Vec3 ParseRotation(std::string_view text) {
    Vec3 degrees;
    ParseField(text, degrees);
    // Without a space only z is kept, so "90" gives (0, 0, 90), while "0 90 0" is taken as it
    // stands.
    return text.find(' ') == text.npos ? Vec3(0, 0, degrees.z) : degrees;
}

}  // namespace

Handle<SceneObject> SceneObject::Clone(ObjectRef parent) const {
    return ObjectBuilder::Clone(*this, parent);
}

Handle<SceneObject> ObjectBuilder::Instantiate(const Template& source, ObjectRef parent,
                                               const std::function<void(SceneObject&)>& prepare) {
    ObjectBuilder builder;
    builder.Build(*builder._root, *source._root, parent.Get() ? parent.Get()->Layer() : Layers::Default);
    builder.BindFromTemplate();
    // After binding, so that `prepare` sees the fields set, and before `SetParent`, which puts the
    // tree where it can awake.
    if (prepare) prepare(*builder._root);
    builder._root->SetParent(parent);
    return builder._root.get();
}

void ObjectBuilder::Populate(Scene& scene, const Template& source) {
    ObjectBuilder builder;
    builder.Build(*builder._root, *source._root, Layers::Default);
    builder.BindFromTemplate();

    std::vector<Component*> affected;
    // The template's root only holds the scene's roots together and is dropped with the builder.
    // Activity is spread over all of them before any component is refreshed, so that each finds
    // the others in place.
    for (auto& root : std::exchange(builder._root->_children, {})) {
        root->_parent = nullptr;
        root->_scene = &scene;
        scene._roots.emplace_back(std::move(root))->SpreadActivity(affected);
    }
    Component::RefreshAll(affected);
}

Handle<SceneObject> ObjectBuilder::Clone(const SceneObject& source, ObjectRef parent) {
    ObjectBuilder builder;
    builder.Copy(*builder._root, source);
    // Leads from an original object or component to its copy, or to null when it lies outside the
    // copied tree. `_copies` must be complete by now, since a field may refer to something copied
    // later than its owner.
    const Fields::Remap remap = [&](const LifeToken& original) {
        const auto found = builder._copies.find(original);
        return found == builder._copies.end() ? nullptr : found->second;
    };
    for (const Made& made : builder._made) FieldsOf(*made.Target).CopyFrom(FieldsOf(*made.Original), remap);
    builder.AnnounceLoaded();
    builder._root->SetParent(parent);
    return builder._root.get();
}

void ObjectBuilder::ApplySettings(const XmlNode& node, const std::function<void(Fields&)>& bind) {
    Fields fields;
    bind(fields);
    Apply(fields, node, nullptr);
}

SceneObject& ObjectBuilder::NewChild(SceneObject& parent) {
    SceneObject& child = *parent._children.emplace_back(std::make_shared<SceneObject>());
    child._parent = &parent;
    return child;
}

Fields ObjectBuilder::FieldsOf(Component& component) {
    // The fields hold addresses inside the component, so they are good only while it lives.
    // "enabled" goes first and therefore wins over a field of that name from `Bind`.
    Fields fields;
    fields._fields.reserve(16);
    fields.Value("enabled", component._isEnabled);
    component.Bind(fields);
    return fields;
}

void ObjectBuilder::Build(SceneObject& object, const ObjectNode& node, int inheritedLayer) {
    object._name = node.Name;
    object._layer = inheritedLayer;
    if (!node.Own.Attributes.empty()) {
        Fields own;
        own.Value("active", object._isActiveSelf);
        own.Value("layer", object._layer, ParseLayer);
        own.Value("position", object._localPosition);
        own.Value("rotation", object._localRotation, ParseRotation);
        own.Value("scale", object._localScale);
        Apply(own, node.Own, nullptr);
    }
    for (const XmlNode& component : node.Components) {
        // The node is kept by pointer, so the template must outlive the builder.
        _made.push_back({&object.AddAsleep(ComponentTypes::Find(component.Tag)), &component});
    }
    // Passes on the layer after the node's own attributes are applied, so a layer set here reaches
    // the children too.
    for (const ObjectNode& child : node.Children) Build(NewChild(object), child, object._layer);
}

void ObjectBuilder::Copy(SceneObject& object, const SceneObject& source) {
    object._name = source._name;
    object._layer = source._layer;
    object._isActiveSelf = source._isActiveSelf;
    object._localPosition = source._localPosition;
    object._localRotation = source._localRotation;
    object._localScale = source._localScale;
    // Objects are noted as well as components, as a field can refer to either.
    _copies[source.Life()] = &object;
    for (const auto& original : source._components) {
        _made.push_back({.Target = &object.AddAsleep(original->_factory), .Original = original.get()});
        _copies[original->Life()] = _made.back().Target;
    }
    for (const auto& child : source._children) Copy(NewChild(object), *child);
}

void ObjectBuilder::BindFromTemplate() {
    // All components are bound before the first `OnLoaded`, which may therefore rely on the fields
    // of others. A value that does not parse throws out of here, and the unfinished tree goes with
    // the builder.
    for (const Made& made : _made) Apply(FieldsOf(*made.Target), *made.Node, &made.Target->Object());
    AnnounceLoaded();
}

void ObjectBuilder::AnnounceLoaded() const {
    for (const Made& made : _made) Guarded([&] { made.Target->OnLoaded(); });
}

std::vector<UnboundReference>* Template::CollectUnboundReferences(std::vector<UnboundReference>* into) {
    return std::exchange(unboundReferences, into);
}

void ObjectBuilder::Apply(const Fields& fields, const XmlNode& node, SceneObject* scope) {
    const auto find = [&](std::string_view name, bool isRecord, const std::string& where) -> const Fields::Field* {
        for (const Fields::Field& field : fields._fields) {
            if (SameName(field.Name, name) && isRecord == (field.Open != nullptr)) return &field;
        }
        Log::Error("[Template] {}: <{}> has no {} '{}'", where, node.Tag, isRecord ? "record" : "attribute", name);
        return nullptr;
    };
    for (const XmlAttribute& attribute : node.Attributes) {
        if (const auto* field = find(attribute.Name, false, attribute.Where)) ApplyAttribute(*field, attribute, scope);
    }
    // Called only for the error it logs; `ApplyRecords` does the filling.
    for (const XmlNode& record : node.Children) find(record.Tag, true, record.Where);

    for (const Fields::Field& field : fields._fields) {
        if (field.Open) ApplyRecords(field, node, scope);
        const auto setsField = [&](const XmlAttribute& attribute) { return SameName(field.Name, attribute.Name); };
        // An attribute rules out the search by name even when its reference failed to resolve, so
        // a misspelt name does not end up linked to some other object.
        if (!field.Link || std::ranges::any_of(node.Attributes, setsField)) continue;
        if (scope && LinkByName(field, *scope)) continue;
        if (field.IsRequired) {
            Log::Error("[Template] {}: <{}> needs '{}': no object named {} fits", node.Where, node.Tag, field.Name,
                       ObjectNameFor(field.Name));
        } else if (unboundReferences) {
            unboundReferences->push_back({fmt::format("{}", node.Where), node.Tag, std::string(field.Name)});
        }
    }
}

void ObjectBuilder::ApplyAttribute(const Fields::Field& field, const XmlAttribute& attribute, SceneObject* scope) {
    const auto problem = [&](const std::exception& error) {
        return fmt::format("{}: {}=\"{}\": {}", attribute.Where, attribute.Name, attribute.Value, error.what());
    };
    try {
        if (field.CustomParse) return field.CustomParse(attribute.Value);
        if (field.Parse) return field.Parse(attribute.Value, field.Address);
        if (!scope) throw FormatError("settings cannot refer to objects");
        for (const std::string& name : detail::SplitFieldList(attribute.Value)) {
            const auto isLinked = [&](SceneObject* target) { return Link(field, *target); };
            // `count_if` visits every object found, where `any_of` would stop at the first, so a
            // list written as "Item*" is offered all of them.
            if (std::ranges::count_if(Resolve(*scope, name), isLinked) == 0) {
                throw FormatError("'" + name + "' lacks the component that is needed");
            }
        }
    } catch (const FormatError& error) {
        // A value that does not parse is a wrong template, not a default; a reference or a resource that is missing
        // is logged, and the rest goes on.
        if (field.CustomParse || field.Parse) throw FormatError(problem(error));
        Log::Error("[Template] {}", problem(error));
    } catch (const std::exception& error) {
        Log::Error("[Template] {}", problem(error));
    }
}

void ObjectBuilder::ApplyRecords(const Fields::Field& field, const XmlNode& node, SceneObject* scope) {
    const auto belongs = [&](const XmlNode& record) { return SameName(field.Name, record.Tag); };
    // `Open` is told the total with each index: three records give (0, 3), (1, 3) and (2, 3).
    // Records of other names in between use up no index.
    const size_t count = std::ranges::count_if(node.Children, belongs);
    size_t index = 0;
    for (const XmlNode& record : node.Children) {
        if (!belongs(record)) continue;
        Fields fields;
        field.Open(field.Address, index++, count, fields);
        Apply(fields, record, scope);
    }
}

bool ObjectBuilder::LinkByName(const Fields::Field& field, SceneObject& scope) {
    const Handle<SceneObject> named = scope.Find(ObjectNameFor(field.Name));
    if (field.IsList) {
        // A list is the children of the object that is named like it.
        const auto isLinked = [&](const auto& child) { return Link(field, *child); };
        return named && std::ranges::count_if(named->_children, isLinked) > 0;
    }
    if (named) return Link(field, *named);
    const auto isLinked = [&](const auto& component) { return field.Link(field.Address, component.get()); };
    // Reached only when no object has the name; one that has it but does not fit ends the search
    // above. A required field then takes a fitting component of its own object, while an optional
    // one stays unbound.
    return field.IsRequired && std::ranges::any_of(scope._components, isLinked);
}

bool ObjectBuilder::Link(const Fields::Field& field, SceneObject& target) {
    const auto isLinked = [&](const auto& component) { return field.Link(field.Address, component.get()); };
    // Tries the object itself, then its components in order, and stops at the first that the field
    // accepts.
    return field.Link(field.Address, &target) || std::ranges::any_of(target._components, isLinked);
}

}  // namespace qm
