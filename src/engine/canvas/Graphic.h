#pragma once

#include <optional>

#include "core/Color.h"
#include "engine/canvas/UIComponent.h"
#include "engine/render/draw/Affine2.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/Mesh.h"
#include "engine/render/material/Material.h"

namespace qm {

/// What a graphic draws with: its place, and all that the groups, masks and controls above it do to its look.
struct CanvasPainter {
    /// Already cut to the masks' boxes.
    DrawList& List;
    /// From the graphic's local space to the list's.
    Affine2 Transform;
    /// The graphic's colour, faded by its groups and shaded while its button is held.
    Color Tint;
    float Grayscale = 0;
    const Mask* RoundedMask = nullptr;

    /// Whether any of a local rectangle can be seen.
    bool Shows(const Rect& area) const;
    /// Draws a mesh with all of the above; `inner` leads from the mesh's space to the graphic's.
    void Add(const Brush& brush, const Mesh& mesh, const Affine2& inner = {}) const;
};

/// Something that a canvas draws in a rectangle, and that pointers can hit. A subclass overrides either `BuildMesh`,
/// whose result is kept, or `Draw`; and it calls the base when it overrides `Bind`.
class Graphic : public UIComponent {
public:
    const qm::Color& Color() const { return _color; }
    void SetColor(const qm::Color& color) { _color = color; }
    float Alpha() const { return _color.A; }
    void SetAlpha(float alpha) { _color.A = alpha; }
    /// Whether pointers hit its rectangle, however transparent it is.
    bool IsRaycastTarget() const { return _isRaycastTarget; }
    void SetRaycastTarget(bool isTarget) { _isRaycastTarget = isTarget; }
    /// The local rectangle that pointers hit.
    qm::Rect HitArea() const { return Rect().LocalRect().Expanded(_reach); }

    const MaterialRef& Material() const { return _material; }
    void SetMaterial(MaterialRef material) { _material = std::move(material); }
    /// Its own palette and grey, edited in place.
    MaterialProperties& Properties() { return _properties; }
    const MaterialProperties& Properties() const { return _properties; }

    /// What `BuildMesh` gives for the present fields and rectangle.
    const Mesh& CurrentMesh();
    /// Called only when a picture is made, so it must not advance anything.
    virtual void Draw(const CanvasPainter& painter);

protected:
    explicit Graphic(bool isRaycastTarget = true) : _isRaycastTarget(isRaycastTarget) {}

    void Bind(Fields& fields) override;

    /// Fills an empty mesh in local space. Its colours are multiplied by the graphic's when it is drawn.
    virtual void BuildMesh(Mesh&) const {}
    virtual const Texture* MainTexture() const { return nullptr; }
    /// A change of the rectangle needs no call.
    void MarkMeshDirty() { _meshArea.reset(); }
    Brush BrushFor(const Texture* texture) const { return {texture, _material.get(), &_properties}; }

private:
    qm::Color _color = Colors::White;
    bool _isRaycastTarget;
    float _reach = 0;
    MaterialRef _material;
    MaterialProperties _properties;

    Mesh _mesh;
    qm::Rect _meshBounds{};
    std::optional<qm::Rect> _meshArea;
};

}  // namespace qm
