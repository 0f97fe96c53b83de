#pragma once

#include "core/Math.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/Drawable.h"
#include "engine/render/material/Material.h"
#include "engine/scene/Component.h"

namespace qm {

/// A component that cameras draw while it is enabled. A subclass supplies `Draw` and `LocalBounds`, and calls the base
/// when it overrides `Bind`, `OnEnable` or `OnDisable`.
class Renderer : public Component, public Drawable {
public:
    qm::SortingLayer SortingLayer() const { return _sortingLayer; }
    void SetSortingLayer(qm::SortingLayer layer) { _sortingLayer = layer; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Added to the object's z, which orders renderers of one layer and order: the deeper is drawn first.
    float SortingDepth() const { return _sortingDepth; }
    void SetSortingDepth(float depth) { _sortingDepth = depth; }

    const MaterialRef& Material() const { return _material; }
    void SetMaterial(MaterialRef material) { _material = std::move(material); }
    /// This renderer's own overrides, edited in place.
    MaterialProperties& Properties() { return _properties; }
    const MaterialProperties& Properties() const { return _properties; }

    /// The upright box round what it draws, in world space.
    Rect Bounds() const { return DrawTransform().Enclose(LocalBounds()); }

    bool IsSeenBy(const Camera* camera) const override;
    SortKey Sorting() const override;

protected:
    void Bind(Fields& fields) override;
    void OnEnable() override { SetListed(true); }
    void OnDisable() override { SetListed(false); }

    virtual Rect LocalBounds() const = 0;
    /// From the space of its vertices to the world: the object's transform unless overridden.
    virtual Affine2 DrawTransform() const;
    Brush BrushFor(const Texture* texture) const { return {texture, _material.get(), &_properties, _sharesSheets}; }
    void SetSharesSheets(bool sharesSheets) { _sharesSheets = sharesSheets; }

private:
    qm::SortingLayer _sortingLayer = qm::SortingLayer::Default;
    int _sortingOrder = 0;
    float _sortingDepth = 0;
    MaterialRef _material;
    MaterialProperties _properties;
    /// Whether its art is drawn from the sheets that painted art shares, as art that stands among the painted objects
    /// of the world does, so that it shares their calls. Skeletons always do.
    bool _sharesSheets = false;
};

}  // namespace qm
