#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace qm {

class Template;
struct ObjectNode;
struct XmlAttribute;
struct XmlNode;

/// Makes a tree of objects from a template or from another tree. The tree stands outside every scene until it is whole
/// and bound, so that nothing awakes to find a part missing.
class ObjectBuilder {
public:
    static Handle<SceneObject> Instantiate(const Template& source, ObjectRef parent,
                                           const std::function<void(SceneObject&)>& prepare);
    /// Makes the children of the template's root the roots of `scene`.
    static void Populate(Scene& scene, const Template& source);
    static Handle<SceneObject> Clone(const SceneObject& source, ObjectRef parent);
    static void ApplySettings(const XmlNode& node, const std::function<void(Fields&)>& bind);

private:
    static SceneObject& NewChild(SceneObject& parent);
    static Fields FieldsOf(Component& component);

    void Build(SceneObject& object, const ObjectNode& node, int inheritedLayer);
    void Copy(SceneObject& object, const SceneObject& source);
    void BindFromTemplate();
    void AnnounceLoaded() const;

    static void Apply(const Fields& fields, const XmlNode& node, SceneObject* scope);
    static void ApplyAttribute(const Fields::Field& field, const XmlAttribute& attribute, SceneObject* scope);
    static void ApplyRecords(const Fields::Field& field, const XmlNode& node, SceneObject* scope);
    static bool LinkByName(const Fields::Field& field, SceneObject& scope);
    static bool Link(const Fields::Field& field, SceneObject& target);

    struct Made {
        Component* Target;
        const XmlNode* Node = nullptr;
        Component* Original = nullptr;
    };

    std::shared_ptr<SceneObject> _root = std::make_shared<SceneObject>();
    std::vector<Made> _made;
    std::unordered_map<LifeToken, Shared*> _copies;
};

}  // namespace qm
