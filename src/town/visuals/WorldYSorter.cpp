/*
 * Gives the renderers under one object a shared base order derived from its depth, plus a fixed
 * offset for each that keeps their order among themselves. RefreshSortingOrder rebuilds the
 * renderer list when it is marked dirty, then writes orders only if the base has changed.
 */
#include "town/visuals/WorldYSorter.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/render/draw/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tilemap/Grid.h"
#include "town/scene/TownSimulationGate.h"

namespace qm {

QM_COMPONENT(WorldYSorter);
QM_COMPONENT(WorldYSorterAnchor);

void WorldYSorter::Bind(Fields& fields) {
    fields.Optional("_grid", _grid);
    fields.Optional("_sortAnchor", _sortAnchor);
    fields.Value("_orderPerDepth", _orderPerDepth);
    fields.Value("_orderOffset", _orderOffset);
    fields.Value("_updateEveryFrame", _updateEveryFrame);
}

void WorldYSorter::Awake() {
    if (!_grid) _grid = Object().GetComponentInParent<Grid>(Inactive::Include);
    if (!_grid) _grid = Scenes::FindComponent<Grid>();
}

void WorldYSorter::OnEnable() {
    MarkRendererCacheDirty();
    RefreshSortingOrder();
}

void WorldYSorter::LateUpdate() {
    if (_updateEveryFrame && !TownSimulationGate::IsSuspended()) RefreshSortingOrder();
}

void WorldYSorter::SetSortAnchor(ObjectRef sortAnchor) {
    SceneObject& given = sortAnchor.Get() ? *sortAnchor.Get() : Object();
    const auto markers = given.GetComponentsInChildren<WorldYSorterAnchor>(Inactive::Include);
    // A marker on the given object itself is passed over, so only one on a descendant takes its
    // place.
    const auto marker = std::ranges::find_if(markers, [&](const auto& found) { return &found->Object() != &given; });
    _sortAnchor = marker == markers.end() ? &given : &(*marker)->Object();
    _lastAppliedOrder.reset();
}

void WorldYSorter::SetGrid(Handle<Grid> grid) {
    _grid = std::move(grid);
    _lastAppliedOrder.reset();
}

void WorldYSorter::RefreshSortingOrder() {
    if (!_sortAnchor) SetSortAnchor(Object());
    if (std::exchange(_isRendererCacheDirty, false)) RebuildRendererCache();
    const int order = CalculateTargetOrder();
    // The stored order is empty after a rebuild or a change of grid or anchor, so the comparison
    // fails and the orders are written even if the depth is the same.
    if (std::exchange(_lastAppliedOrder, order) == order) return;
    for (const auto& [renderer, relativeOrder] : _rendererEntries) {
        if (renderer) renderer->SetSortingOrder(order + relativeOrder);
    }
}

void WorldYSorter::RebuildRendererCache() {
    std::erase_if(_originalSortingOrders, [](const auto& entry) { return !entry.first; });
    _rendererEntries.clear();
    _lastAppliedOrder.reset();
    int lowest = std::numeric_limits<int>::max();
    for (const auto& renderer : Object().GetComponentsInChildren<Renderer>(Inactive::Include)) {
        // The first order seen is kept, because later readings would already include the depth.
        // Originals 3 and 5 become offsets 0 and 2, so a base of -400 gives -400 and -398.
        const int original = _originalSortingOrders.try_emplace(renderer, renderer->SortingOrder()).first->second;
        _rendererEntries.push_back({renderer, original});
        lowest = std::min(lowest, original);
    }
    for (RendererSortEntry& entry : _rendererEntries) entry.RelativeOrder -= lowest;
}

int WorldYSorter::CalculateTargetOrder() const {
    // Two half cells weigh as much as one cell: at 100 per depth and no offset, 5 half cells give
    // -250. Greater depth means a lower order.
    if (_explicitDepthHalfCells) return _orderOffset - RoundHalfToEven(*_explicitDepthHalfCells * _orderPerDepth / 2.0);
    if (!_grid) return _orderOffset;
    const Vec3Int cell = _grid->WorldToCell(_sortAnchor->Position());
    return _orderOffset - _orderPerDepth * (cell.x + cell.y);
}

}  // namespace qm
