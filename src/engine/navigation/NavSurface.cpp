/*
 * Turns tilemap cells into a mesh and hands it to `Navigation` while the component is enabled.
 * `Build` does the work at once and `UpdateAsync` on a worker; both number their build at the
 * start and end in `Install`, which keeps the latest.
 */
#include "engine/navigation/NavSurface.h"

#include "core/async/Workers.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Fields.h"
#include "engine/tilemap/Tilemap.h"

namespace qm {
namespace {

void AddOutlines(const Tilemap& tilemap, std::vector<NavGeometry::Quad>& quads) {
    for (const Vec3Int& cell : tilemap.Cells()) quads.push_back(tilemap.CellOutline(cell));
}

}  // namespace

QM_COMPONENT(NavSurface);

void NavSurface::Bind(Fields& fields) {
    fields.Required("_ground", _ground);
    fields.Optional("_obstacles", _obstacles);
    fields.Value("_agentRadius", _agentRadius);
    fields.Value("_cellSize", _cellSize);
}

void NavSurface::OnEnable() {
    if (_mesh) Navigation::SetMesh(_mesh);
}

void NavSurface::OnDisable() {
    // Another surface may have set its own mesh since, and that one must stay.
    if (Navigation::Mesh() == _mesh) Navigation::SetMesh(nullptr);
}

void NavSurface::Build() {
    Install(std::make_shared<NavMesh>(CollectGeometry()), ++_buildsStarted);
}

Task<> NavSurface::UpdateAsync() {
    const int build = ++_buildsStarted;
    // The tilemaps are read here, before the worker starts; the worker sees only its own copy of
    // the quads.
    auto mesh = co_await RunOnWorker([geometry = CollectGeometry()] { return std::make_shared<NavMesh>(geometry); });
    Install(std::move(mesh), build);
}

NavGeometry NavSurface::CollectGeometry() const {
    NavGeometry geometry{.AgentRadius = _agentRadius, .CellSize = _cellSize};
    for (const Handle<Tilemap>& tilemap : _ground) {
        if (tilemap) AddOutlines(*tilemap, geometry.Ground);
    }
    for (const Handle<Tilemap>& tilemap : _obstacles) {
        if (tilemap && tilemap->Object().IsActiveSelf()) AddOutlines(*tilemap, geometry.Obstacles);
    }
    return geometry;
}

void NavSurface::Install(std::shared_ptr<const NavMesh> mesh, int build) {
    // A slow build must not undo a later one.
    if (build < _buildInstalled) return;
    _buildInstalled = build;
    _mesh = std::move(mesh);
    // A mesh finished while disabled is kept, and `OnEnable` publishes it.
    if (IsActiveAndEnabled()) Navigation::SetMesh(_mesh);
}

}  // namespace qm
