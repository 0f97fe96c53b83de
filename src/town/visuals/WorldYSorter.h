#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace qm {

class Grid;
class Renderer;

/// Marks the child whose position stands for a whole object when it is sorted.
class WorldYSorterAnchor final : public Component {};

/// Orders the renderers under its object by the object's depth in the town, keeping their order among themselves.
class WorldYSorter final : public Component {
public:
    void RefreshSortingOrder();
    /// After attaching or removing renderers deeper down.
    void MarkRendererCacheDirty() { _isRendererCacheDirty = true; }
    /// A marker beneath it takes its place.
    void SetSortAnchor(ObjectRef sortAnchor);
    void SetGrid(Handle<Grid> grid);
    /// From now on this is the depth, wherever the object is.
    void SetDepthHalfCells(int depthHalfCells) { _explicitDepthHalfCells = depthHalfCells; }

private:
    struct RendererSortEntry {
        Handle<qm::Renderer> Renderer;
        int RelativeOrder;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnChildrenChanged() override { MarkRendererCacheDirty(); }
    void LateUpdate() override;

    void RebuildRendererCache();
    int CalculateTargetOrder() const;

    Handle<Grid> _grid;
    Handle<SceneObject> _sortAnchor;
    int _orderPerDepth = 100;
    int _orderOffset = 0;
    bool _updateEveryFrame = true;

    std::vector<RendererSortEntry> _rendererEntries;
    /// As each renderer was first seen.
    std::unordered_map<Handle<Renderer>, int> _originalSortingOrders;
    bool _isRendererCacheDirty = true;
    std::optional<int> _lastAppliedOrder;
    std::optional<int> _explicitDepthHalfCells;
};

}  // namespace qm
